#include "game/PlayerStats/PlayerStatistics.h"

#include <memory>
#include <string>

#include "engine/platform/Log.h"
#include "game/PlayerStats/SaveUtil.h"

namespace TELO::PlayerStats {
namespace {
std::unique_ptr<PlayerStatistics::Data>& Loaded() {
    static std::unique_ptr<PlayerStatistics::Data> data;
    return data;
}
}  // namespace

PlayerStatistics::Data& PlayerStatistics::Record() {
    std::unique_ptr<Data>& data = Loaded();
    if (!data) {
        std::optional<Data> stored = SaveUtil::GetObjectValue<Data>(DataKey);
        if (!stored) {
            engine::Log::Info("NEW GAME STARTED");
            stored = Data{};
        }
        data = std::make_unique<Data>(*stored);
        SaveData();
    }
    return *data;
}

void PlayerStatistics::SaveData() {
    SaveUtil::SetObjectValue(DataKey, Loaded().get());
}

void PlayerStatistics::Unload() {
    Loaded().reset();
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
    Level(Level() + 1);
}

void PlayerStatistics::AddKey() {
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
    Money(collectedMoney + Money());
    LastEarned(collectedMoney);
    MoneyUpdated.Raise(collectedMoney, pos);
}

void PlayerStatistics::RemoveMoney(int _money) {
    Money(Money() - _money);
    Money(Money() < 0 ? 0 : Money());
    MoneyUpdated.Raise(-_money, engine::Vec3{0.f, 0.f, 0.f});
}

void PlayerStatistics::AddStars(int count) {
    TotalStars(count + TotalStars());
}

void PlayerStatistics::ResetStars() {
    TotalStars(0);
}

}  // namespace TELO::PlayerStats
