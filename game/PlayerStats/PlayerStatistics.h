// The player's progress for the whole app: level counter, total stars, money,
// last earned amount and keys.
//
// Class-wide: the record is loaded from the key-value store at the first use of
// any member (or created fresh, announced by "NEW GAME STARTED") and written back
// at once; afterwards every field write saves the whole record. Keys never rise
// above 3; money never stays below 0 after RemoveMoney.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Vec.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/scene/Event.h"

namespace TELO::PlayerStats {

class PlayerStatistics {
public:
    struct Data {
        std::int32_t level = 0;
        std::int32_t totalStars = 0;
        std::int32_t money = 0;
        std::int32_t lastEarned = 0;
        std::int32_t keys = 0;

        void Reflect(engine::FieldVisitor& v) {
            v.Field("level", level);
            v.Field("totalStars", totalStars);
            v.Field("money", money);
            v.Field("lastEarned", lastEarned);
            v.Field("keys", keys);
        }
    };

    static constexpr std::string_view DataKey = "PlayerData";

    static inline engine::Event<int> KeyUpdated;
    static inline engine::Event<int, engine::Vec3> MoneyUpdated;

    static int Level();
    static int TotalStars();
    static int Money();
    static int LastEarned();
    static int Keys();

    static void UpLevel();
    static void AddKey();
    static bool RemoveKey();
    static void AddMoney(int collectedMoney, engine::Vec3 pos);
    static void RemoveMoney(int _money);
    static void AddStars(int count);
    static void ResetStars();

    // Forgets the loaded record so the next use loads it again from the current
    // store. The game never calls it (the record lives for the whole run); tests
    // and tools that switch stores do.
    static void Unload();

private:
    static void Level(int value);
    static void TotalStars(int value);
    static void Money(int value);
    static void LastEarned(int value);
    static void Keys(int value);
    static void SaveData();
    static Data& Record();
};

}  // namespace TELO::PlayerStats
