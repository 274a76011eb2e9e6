#include "apps/common/GameSession.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "engine/runtime/EngineSystems.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/storage/SqliteStore.h"
#include "game/GameTypes.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "game/PlayerStats/SaveUtil.h"

namespace app {
namespace {

// Stands in for saves that cannot be reached: every read fails with the reason
// (so the progress store plays from a fresh record and writes nothing), and a
// write is refused.
class UnreachableStore final : public engine::KeyValueStore {
public:
    explicit UnreachableStore(std::string reason) : reason_(std::move(reason)) {}
    std::optional<std::string> Get(std::string_view) override { return std::nullopt; }
    bool Set(std::string_view, std::string_view) override { return false; }
    engine::StoreRead Read(std::string_view) override {
        return {engine::StoreRead::Status::Failed, {}, reason_};
    }

private:
    std::string reason_;
};

// Sets the saved level counter, keeping the rest of the stored record; false with
// `error` set (and nothing written) when the stored record cannot be read.
bool StartAtLevel(int level, std::string& error) {
    using TELO::PlayerStats::PlayerStatistics;
    using TELO::PlayerStats::SaveUtil;
    SaveUtil::ReadOutcome outcome = SaveUtil::ReadOutcome::NoRecord;
    std::string why;
    PlayerStatistics::Data record =
        SaveUtil::GetObjectValue<PlayerStatistics::Data>(PlayerStatistics::DataKey, outcome, why)
            .value_or(PlayerStatistics::Data{});
    if (outcome == SaveUtil::ReadOutcome::Failed) {
        error = "--from-level: the saved progress could not be read (" + why +
                "), so it is left as it is";
        return false;
    }
    record.level = level;
    SaveUtil::SetObjectValue(PlayerStatistics::DataKey, &record);
    return true;
}

}  // namespace

GameSession::GameSession() {
    engine::RegisterEngineTypes(registry_);
    RegisterGameTypes(registry_);
}

GameSession::~GameSession() {
    runtime_.reset();
    scene_.reset();
    publisher::PublisherSdk::Instance().SetSink(nullptr);
    engine::Storage::SetCurrent(nullptr);
    TELO::PlayerStats::PlayerStatistics::Unload();
}

bool GameSession::Start(const SessionOptions& options, std::vector<std::string>& errors) {
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    engine::Random::SetSeed(options.seed);

    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) {
            errors.push_back("cannot create the data directory '" + options.dataDir +
                             "': " + ec.message());
            return false;
        }
        std::string error;
        lock_ = DataFolderLock::Acquire(options.dataDir, error);
        if (!lock_) {
            errors.push_back(error);
            return false;
        }
        engine::SqliteStore::OpenFailure failure;
        auto sqlite = engine::SqliteStore::Open(
            (std::filesystem::path(options.dataDir) / "save.db").string(), failure);
        if (sqlite) {
            store_ = std::move(sqlite);
        } else if (failure.busy) {
            // Held by some other program beyond the retries: play, but touch nothing.
            store_ = std::make_unique<UnreachableStore>(failure.error);
        } else {
            errors.push_back(failure.error);
            return false;
        }
    } else {
        store_ = std::make_unique<engine::MemoryStore>();
    }
    engine::Storage::SetCurrent(store_.get());
    if (options.startLevel) {
        std::string error;
        if (!StartAtLevel(*options.startLevel, error)) {
            errors.push_back(error);
            return false;
        }
    }
    TELO::PlayerStats::PlayerStatistics::Unload();

    if (!options.eventsFile.empty()) {
        auto sink = std::make_unique<publisher::FileEventSink>(options.eventsFile);
        if (!sink->IsOpen()) {
            errors.push_back("cannot open the events file '" + options.eventsFile + "'");
            return false;
        }
        events_ = std::move(sink);
        publisher::PublisherSdk::Instance().SetSink(events_.get());
    }

    std::vector<const engine::ContentSource*> layers;
    for (const std::string& dir : options.overlayDirs) {
        folders_.push_back(std::make_unique<engine::DirectorySource>(dir));
        layers.push_back(folders_.back().get());
    }
    folders_.push_back(std::make_unique<engine::DirectorySource>(options.contentDir));
    layers.push_back(folders_.back().get());
    source_ = std::make_unique<engine::LayeredSource>(std::move(layers));
    loader_ = std::make_unique<engine::ContentLoader>(*source_, registry_);
    scene_ = std::make_unique<engine::Scene>();
    engine::ContentErrors contentErrors;
    if (!loader_->LoadScene(*scene_, options.scenePath, contentErrors)) {
        for (const engine::ContentError& e : contentErrors.All())
            errors.push_back(e.Format());
        return false;
    }
    runtime_ = std::make_unique<engine::Runtime>(*scene_);
    engine::AttachSceneSystems(*runtime_);
    scene_->WakeAll();
    return true;
}

void GameSession::Frame(float dt) {
    runtime_->Frame(dt);
}

std::string DefaultContentDirectory() {
    return RUNNER_CONTENT_DIR;
}

std::string DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0')
        return (std::filesystem::path(xdg) / "ember-dash").string();
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = home != nullptr && *home != '\0'
                                           ? std::filesystem::path(home)
                                           : std::filesystem::current_path();
    return (base / ".local" / "share" / "ember-dash").string();
}

}  // namespace app
