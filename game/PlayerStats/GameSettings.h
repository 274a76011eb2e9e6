// The player's settings, kept apart from the progress record: whether the game
// vibrates in play (on unless the player turned it off).
//
// Class-wide and the current session's, like PlayerStatistics (kept in its
// context, SessionContext.h), under its own key "Settings" (the progress
// record "PlayerData" keeps its five members): read at the first use, a fresh
// record when none is stored (or the stored text cannot be read, which SaveUtil
// keeps aside and reports), written whole at every change. A store that cannot
// answer at the first use (busy beyond its retries) gives the defaults for this
// run, which then writes nothing, so the settings it could not read are kept.
#pragma once

#include <string_view>

#include "engine/reflect/FieldVisitor.h"

namespace TELO::PlayerStats {

class GameSettings {
public:
    struct Data {
        bool vibration = true;

        void Reflect(engine::FieldVisitor& v) { v.Field("vibration", vibration); }
    };

    static constexpr std::string_view DataKey = "Settings";

    static bool Vibration();
    static void SetVibration(bool on);

    // Forgets the session's loaded settings, so the next use reads them from the
    // current store (tests).
    static void Unload();

private:
    static Data& Record();
};

}  // namespace TELO::PlayerStats
