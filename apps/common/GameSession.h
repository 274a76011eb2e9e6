// A running game: content loaded, scene awake, frame loop, save store and
// analytics sink wired to the platform services. Apps (the simulator, the
// desktop player) own one session and feed it frames.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "publisher/PublisherSdk.h"

namespace app {

struct SessionOptions {
    std::string contentDir;
    // Folders whose files lie over the content (the first listed wins): work-in-progress
    // or test levels beside the shipped ones.
    std::vector<std::string> overlayDirs;
    std::string scenePath = "scenes/Main.scene.json";
    // Where saves live (SaveStore.h: save.db in this folder, or the key prefix in the
    // browser); empty keeps saves in memory for this run only.
    std::string dataDir;
    // Where analytics lines go; empty drops them.
    std::string eventsFile;
    // When set, the saved level counter is set to this number before the scene starts.
    std::optional<int> startLevel;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::uint64_t seed = 1;
};

class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads and wakes the scene. On failure `errors` holds one line per problem.
    bool Start(const SessionOptions& options, std::vector<std::string>& errors);
    void Frame(float dt);

    // The content types; add more before Start (tests and tools do).
    engine::TypeRegistry& Types() { return registry_; }
    engine::Scene& GetScene() { return *scene_; }
    engine::Runtime& GetRuntime() { return *runtime_; }
    engine::ContentLoader& Loader() { return *loader_; }

private:
    engine::TypeRegistry registry_;
    std::vector<std::unique_ptr<engine::DirectorySource>> folders_;
    std::unique_ptr<engine::LayeredSource> source_;
    std::unique_ptr<engine::ContentLoader> loader_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<publisher::EventSink> events_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::Runtime> runtime_;
};

// The shipped content folder of this build.
std::string DefaultContentDirectory();

// The user's data folder for the game: $XDG_DATA_HOME/ember-dash, else
// ~/.local/share/ember-dash.
std::string DefaultDataDirectory();

}  // namespace app
