/*
 * Exposes the tuning values together with their bounds.
 */
#include "game/Gameplay/PlayerSettingsOBJ.h"

void PlayerSettingsOBJ::Reflect(engine::FieldVisitor& v) {
    // Starts at 1 because the loadout takes a remainder by this number, which is undefined for 0.
    v.Field("equipsForLevelUp", equipsForLevelUp, engine::Bounds{1, 1000});
    // Stays above zero because the striking loop waits this long between blows.
    v.Field("hitDelay", hitDelay, engine::Bounds{0.01f, 60.f});
    v.Field("defaultDamage", defaultDamage, engine::Bounds{0, 1000000});
    v.Field("speed", speed, engine::Bounds{0.f, 100.f});
    v.Field("fireSpeed", fireSpeed, engine::Bounds{0.f, 100.f});
}
