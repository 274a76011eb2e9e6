// A running game: content loaded, scene awake, frame loop, save store and
// analytics (the events file and the outbox) wired to the platform services. Apps (the simulator,
// the desktop player) own one session and feed it frames.
//
// Everything the run keeps lives in the session's own context (SessionContext.h):
// a new session starts from nothing another one in the process left (no finger
// down, no typed text, no registered singletons, no loaded progress record). The
// context is current for the session's whole life (the last session made is
// current) and again inside each of its calls, so code that drives two sessions
// in turn binds each one's context (engine::ContextScope) around whatever else it
// asks of that session (pointer scripts, the autoplayer, scene queries).
//
// The content can be loaded again while the game runs (LoadContent, then
// Replace): the new scene is built aside without running any hook, so content
// with errors changes nothing; Replace tears the running scene down and wakes
// the new one from the start, keeping the save store (the saved progress), the
// analytics sink and the game time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/SessionAnalytics.h"
#include "engine/content/ContentLoader.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"

namespace app {

struct SessionOptions {
    std::string contentDir;
    // Folders whose files lie over the content (the first listed wins): work-in-progress
    // or test levels beside the shipped ones.
    std::vector<std::string> overlayDirs;
    std::string scenePath = "scenes/Main.scene.json";
    // Where saves live (SaveStore.h: save.db in this folder, locked for this session
    // alone, or the key prefix in the browser); empty keeps saves in memory for this
    // run only.
    std::string dataDir;
    // A file the analytics lines are also appended to; empty: none. Every report
    // also goes to the outbox in the data store (SessionAnalytics.h).
    std::string eventsFile;
    // The collector's address (--analytics-url) and ingest key, over the data
    // folder's analytics.json; empty: that file's.
    std::string analyticsUrl;
    std::string analyticsKey;
    // When set, the saved level counter is set to this number before the scene starts.
    std::optional<int> startLevel;
    // When set, the saved progress record is this JSON text before the scene starts
    // (a replay's starting save; it replaces startLevel's effect).
    std::optional<std::string> startRecord;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // What a phone's cut-outs and bars cover of the screen, in pixels (Device.h).
    engine::ScreenInsets safeArea{};
    std::uint64_t seed = 1;
    // The developer controls (--dev): objects the content tags kDevelopmentTag,
    // authored inactive so that a player never sees them, are switched on when the
    // scene is loaded (and again at every reload).
    bool developmentControls = false;
};

// The tag of the content's developer controls (the gameplay window's debug win
// and lose buttons).
inline constexpr std::string_view kDevelopmentTag = "Development";

// Scene content loaded and checked but not yet running (GameSession::LoadContent).
struct LoadedContent;
struct LoadedContentDeleter {
    void operator()(LoadedContent* content) const;
};
using LoadedContentPtr = std::unique_ptr<LoadedContent, LoadedContentDeleter>;

class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Opens the saves (OpenSaveStore: locking the data folder), loads and wakes the
    // scene. On failure `errors` holds one line per problem.
    bool Start(const SessionOptions& options, std::vector<std::string>& errors);
    // What a player prints after a failed Start, one line each, the last being its
    // final word: the content's problems followed by "the scene could not be
    // started (N problems)", or the one problem of the saves or the analytics file
    // alone (the data folder in use, say), which is the whole story.
    std::vector<std::string> StartFailureLines(const std::vector<std::string>& errors) const;
    void Frame(float dt);

    // Reads the content folders again and builds the scene aside; null with one
    // line per problem in `errors` when the content has errors.
    LoadedContentPtr LoadContent(std::vector<std::string>& errors);
    // Puts loaded content in place of the running scene and wakes it. Whatever
    // held the old scene (a renderer, the loader's source) must let go first.
    void Replace(LoadedContentPtr content);

    // The content types; add more before Start (tests and tools do).
    engine::TypeRegistry& Types() { return registry_; }
    engine::SessionContext& Context() { return context_; }
    engine::Scene& GetScene();
    engine::Runtime& GetRuntime() { return *runtime_; }
    engine::ContentLoader& Loader();
    // The fingerprint of the files the running scene was built from (ContentFingerprint.h).
    const std::string& ContentHash() const;
    // The saved progress record the scene first started from (JSON text, members
    // out of range at their fresh values), or nothing for a fresh save or one that
    // could not be read.
    const std::optional<std::string>& StartRecord() const { return startRecord_; }
    const SessionOptions& Options() const { return options_; }
    // "N lines could not be written to the events file 'FILE'" when lines of the
    // events file were lost (LineFile.h), or empty.
    std::string LostEventLines() const;

private:
    engine::SessionContext context_;
    engine::ContextScope bound_{context_};
    SessionOptions options_;
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::KeyValueStore> store_;
    std::unique_ptr<SessionAnalytics> analytics_;  // after the store it keeps its outbox in
    std::optional<std::string> startRecord_;
    bool contentFailed_ = false;  // the last Start failed at the content
    LoadedContentPtr content_;
    std::unique_ptr<engine::Runtime> runtime_;
};

// The shipped content folder of this build.
std::string DefaultContentDirectory();

// The user's data folder for the game: $XDG_DATA_HOME/ember-dash, else
// ~/.local/share/ember-dash.
std::string DefaultDataDirectory();

}  // namespace app
