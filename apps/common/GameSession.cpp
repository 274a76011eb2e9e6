#include "apps/common/GameSession.h"

#include <cstdlib>
#include <filesystem>

#include "apps/common/SaveStore.h"
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "engine/runtime/EngineSystems.h"
#include "engine/runtime/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "game/PlayerStats/SaveUtil.h"

namespace app {
namespace {

// Sets the saved level counter, keeping the rest of the stored record.
void StartAtLevel(int level) {
    using TELO::PlayerStats::PlayerStatistics;
    using TELO::PlayerStats::SaveUtil;
    PlayerStatistics::Data record =
        SaveUtil::GetObjectValue<PlayerStatistics::Data>(PlayerStatistics::DataKey)
            .value_or(PlayerStatistics::Data{});
    record.level = level;
    SaveUtil::SetObjectValue(PlayerStatistics::DataKey, &record);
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

    std::string storeError;
    store_ = OpenSaveStore(options.dataDir, storeError);
    if (!store_) {
        errors.push_back(storeError);
        return false;
    }
    engine::Storage::SetCurrent(store_.get());
    if (options.startLevel)
        StartAtLevel(*options.startLevel);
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
