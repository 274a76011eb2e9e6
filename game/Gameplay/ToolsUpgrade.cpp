/*
 * Hands the picked tool type to the player's stats, when an instance exists, before the base
 * pick-up runs.
 */
#include "game/Gameplay/ToolsUpgrade.h"

#include "game/Gameplay/PlayerStatsInstance.h"

void ToolsUpgrade::Reflect(engine::FieldVisitor& v) {
    Pickable::Reflect(v);
    v.Field("_type", _type);
}

void ToolsUpgrade::PickUp() {
    if (PlayerStatsInstance* loadout = PlayerStatsInstance::Instance())
        loadout->AddTool(_type);
    Pickable::PickUp();
}
