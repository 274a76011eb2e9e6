// The player's progress for the whole app: level counter, total stars, money,
// last earned amount and keys.
//
// Class-wide: the record is loaded from the key-value store at the first use of
// any member (or created fresh, announced by "NEW GAME STARTED") and written back
// at once; afterwards every field write saves the whole record. The loaded
// record is the current session's (kept in its context, SessionContext.h): a new
// session loads it again from its own store. Keys never rise
// above 3; money never stays below 0 after RemoveMoney.
//
// Ranges (Data::Reflect): a stored member outside its range is reported, kept
// aside (SaveUtil) and read as its fresh value, so a damaged number costs only
// itself. The operations work in 64 bits and keep every field in its range, so
// no arithmetic overflows and every saved record reads back: the level stops at
// kMaxLevel, stars and money stay within 0..kMaxAmount (AddMoney with a negative
// amount takes the balance down to 0 at most), the last earned amount within
// -kMaxAmount..kMaxAmount. RemoveMoney still saves the balance less the amount
// first (it may be negative for that one save) and the balance put back to 0
// after.
//
// A store that cannot be read at the first use (a database busy beyond its
// retries) is reported once; the run then plays from a fresh record in memory and
// writes nothing under "PlayerData", so the progress it could not read is kept.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Vec.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/scene/Event.h"

namespace TELO::PlayerStats {

class PlayerStatistics {
public:
    // A hundred million levels: one every ten seconds for thirty years.
    static constexpr std::int32_t kMaxLevel = 100'000'000;
    // Stars and money: far below the 32-bit limit, so sums of two stay exact.
    static constexpr std::int32_t kMaxAmount = 1'000'000'000;
    static constexpr std::int32_t kMaxKeys = 3;

    struct Data {
        std::int32_t level = 0;
        std::int32_t totalStars = 0;
        std::int32_t money = 0;
        std::int32_t lastEarned = 0;
        std::int32_t keys = 0;

        void Reflect(engine::FieldVisitor& v) {
            v.Field("level", level, engine::Bounds{0, kMaxLevel});
            v.Field("totalStars", totalStars, engine::Bounds{0, kMaxAmount});
            v.Field("money", money, engine::Bounds{0, kMaxAmount});
            v.Field("lastEarned", lastEarned, engine::Bounds{-kMaxAmount, kMaxAmount});
            v.Field("keys", keys, engine::Bounds{0, kMaxKeys});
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

    // Forgets the session's loaded record (and a failed read's ban on saving) so the
    // next use loads it again from the current store. The game never calls it (the
    // record lives for the whole run); tests that play a next run on one store do.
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
