#include "game/Gameplay/PlayerSettingsOBJ.h"

void PlayerSettingsOBJ::Reflect(engine::FieldVisitor& v) {
    v.Field("equipsForLevelUp", equipsForLevelUp);
    v.Field("hitDelay", hitDelay);
    v.Field("defaultDamage", defaultDamage);
    v.Field("speed", speed);
    v.Field("fireSpeed", fireSpeed);
}

void PlayerSettingsOBJ::Validate(engine::ValidationReport& report) const {
    if (equipsForLevelUp < 1) report.Error("equipsForLevelUp", "expected a positive count of pieces");
}
