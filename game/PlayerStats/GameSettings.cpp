/*
 * Keeps one settings record in the session context and reaches it through Record(), which loads it
 * on the first call and returns the cached one afterwards. A change goes into the cached record
 * first and then to the store, unless the load failed.
 */
#include "game/PlayerStats/GameSettings.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/context/SessionContext.h"
#include "engine/platform/Log.h"
#include "game/PlayerStats/SaveUtil.h"

namespace TELO::PlayerStats {
namespace {
// The session's settings: loaded at their first use, and whether they may be saved.
struct State {
    std::unique_ptr<GameSettings::Data> data;
    bool saving = true;
};
State& Loaded() {
    return engine::SessionContext::Current().Get<State>();
}
}  // namespace

GameSettings::Data& GameSettings::Record() {
    State& state = Loaded();
    if (!state.data) {
        SaveUtil::ReadOutcome outcome = SaveUtil::ReadOutcome::NoRecord;
        std::string error;
        std::optional<Data> stored = SaveUtil::GetObjectValue<Data>(DataKey, outcome, error);
        if (outcome == SaveUtil::ReadOutcome::Failed) {
            engine::Log::Error("the settings under \"" + std::string(DataKey) +
                               "\" could not be read (" + error +
                               "): this run uses the defaults and saves none");
            state.saving = false;
        }
        // Text that was unreadable ends here as NoRecord: it gets the defaults too, but saving
        // stays on.
        state.data = std::make_unique<Data>(stored.value_or(Data{}));
    }
    return *state.data;
}

bool GameSettings::Vibration() {
    return Record().vibration;
}

void GameSettings::SetVibration(bool on) {
    // Record() has to run before the saving flag is read, as the load may clear it.
    Record().vibration = on;
    if (Loaded().saving)
        SaveUtil::SetObjectValue(DataKey, Loaded().data.get());
}

void GameSettings::Unload() {
    Loaded() = State{};
}

}  // namespace TELO::PlayerStats
