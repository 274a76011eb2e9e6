/*
 * Getters and setters reach the session's record through Record(), which loads it on first use.
 * Each private setter saves the whole record, so an operation made of two setters writes twice.
 * The key and money operations raise their event after the last save, so a listener that reads the
 * record back sees the new values.
 */
#include "game/PlayerStats/PlayerStatistics.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/context/SessionContext.h"
#include "engine/platform/Log.h"
#include "game/PlayerStats/SaveUtil.h"

namespace TELO::PlayerStats {
namespace {
// The session's record: loaded at its first use, and whether it may be saved.
struct SessionRecord {
    std::unique_ptr<PlayerStatistics::Data> data;
    bool saving = true;
};
SessionRecord& Session() {
    return engine::SessionContext::Current().Get<SessionRecord>();
}
std::unique_ptr<PlayerStatistics::Data>& Loaded() {
    return Session().data;
}
bool& SavingOn() {
    return Session().saving;
}

// Takes 64-bit values so that a sum is complete before it is narrowed; the bounds passed in fit an
// int, so the cast loses nothing.
int Clamped(std::int64_t value, std::int64_t min, std::int64_t max) {
    return static_cast<int>(std::clamp(value, min, max));
}
}  // namespace

PlayerStatistics::Data& PlayerStatistics::Record() {
    // A reference to the session's own pointer: what is assigned to it below is what SaveData()
    // finds through Loaded().
    std::unique_ptr<Data>& data = Loaded();
    if (!data) {
        SaveUtil::ReadOutcome outcome = SaveUtil::ReadOutcome::NoRecord;
        std::string error;
        std::optional<Data> stored = SaveUtil::GetObjectValue<Data>(DataKey, outcome, error);
        if (outcome == SaveUtil::ReadOutcome::Failed) {
            engine::Log::Error("saved progress under \"" + std::string(DataKey) +
                               "\" could not be read (" + error +
                               "): this run plays from a fresh record and saves nothing");
            // Cleared before SaveData() below, which would otherwise write the fresh record over
            // the stored progress.
            SavingOn() = false;
            stored = Data{};
        } else if (!stored) {
            engine::Log::Info("NEW GAME STARTED");
            stored = Data{};
        }
        data = std::make_unique<Data>(*stored);
        SaveData();
    }
    return *data;
}

void PlayerStatistics::SaveData() {
    if (SavingOn())
        SaveUtil::SetObjectValue(DataKey, Loaded().get());
}

void PlayerStatistics::Unload() {
    Loaded().reset();
    SavingOn() = true;
}

int PlayerStatistics::Level() {
    return Record().level;
}
int PlayerStatistics::TotalStars() {
    return Record().totalStars;
}
int PlayerStatistics::Money() {
    return Record().money;
}
int PlayerStatistics::LastEarned() {
    return Record().lastEarned;
}
int PlayerStatistics::Keys() {
    return Record().keys;
}

void PlayerStatistics::Level(int value) {
    Record().level = value;
    SaveData();
}
void PlayerStatistics::TotalStars(int value) {
    Record().totalStars = value;
    SaveData();
}
void PlayerStatistics::Money(int value) {
    Record().money = value;
    SaveData();
}
void PlayerStatistics::LastEarned(int value) {
    Record().lastEarned = value;
    SaveData();
}
void PlayerStatistics::Keys(int value) {
    Record().keys = value;
    SaveData();
}

void PlayerStatistics::UpLevel() {
    Level(Clamped(std::int64_t{Level()} + 1, 0, kMaxLevel));
}

void PlayerStatistics::AddKey() {
    // With 3 keys already held nothing is saved and no event is raised.
    if (Keys() + 1 > 3)
        return;
    Keys(Keys() + 1);
    KeyUpdated.Raise(Keys());
    engine::Log::Info("key++ = " + std::to_string(Keys()));
}

bool PlayerStatistics::RemoveKey() {
    if (Keys() - 1 < 0)
        return false;
    Keys(Keys() - 1);
    KeyUpdated.Raise(Keys());
    return true;
}

void PlayerStatistics::AddMoney(int collectedMoney, engine::Vec3 pos) {
    // From a balance of 30, an amount of -50 gives -20, clamped to 0. Listeners still receive -50,
    // the amount asked for and not the change in the balance.
    Money(Clamped(std::int64_t{collectedMoney} + Money(), 0, kMaxAmount));
    LastEarned(Clamped(collectedMoney, -kMaxAmount, kMaxAmount));
    MoneyUpdated.Raise(collectedMoney, pos);
}

void PlayerStatistics::RemoveMoney(int _money) {
    // From a balance of 30, removing 50 saves -20, then 0 in the next line, and raises the event
    // with -50.
    Money(Clamped(std::int64_t{Money()} - _money, -kMaxAmount, kMaxAmount));
    Money(Money() < 0 ? 0 : Money());
    // Negated in 64 bits because the negative of INT32_MIN does not fit an int; it is clamped to
    // INT32_MAX.
    MoneyUpdated.Raise(Clamped(-std::int64_t{_money}, INT32_MIN, INT32_MAX),
                       engine::Vec3{0.f, 0.f, 0.f});
}

void PlayerStatistics::AddStars(int count) {
    // A negative count lowers the total, down to 0 at most.
    TotalStars(Clamped(std::int64_t{count} + TotalStars(), 0, kMaxAmount));
}

void PlayerStatistics::ResetStars() {
    TotalStars(0);
}

}  // namespace TELO::PlayerStats
