// Player tuning: set size, blow rhythm and damage, running and fire speeds.
#pragma once

#include "engine/content/Asset.h"

class PlayerSettingsOBJ : public engine::SettingsAsset {
    ENGINE_ASSET(PlayerSettingsOBJ)

    void Reflect(engine::FieldVisitor& v) override;

    // Pieces of one clothing slot that make one complete set.
    std::int32_t equipsForLevelUp = 10;
    // Seconds between two blows on a wall.
    float hitDelay = 0.3f;
    // Damage of one blow with the bare hand.
    std::int32_t defaultDamage = 1;
    // The character's forward speed, units per second.
    float speed = 3.f;
    // The following fire's forward speed, units per second.
    float fireSpeed = 1.75f;
};
