// Live content reload: the session's content loaded again while the game runs,
// applied at the next level set-up, with its errors shown on the screen.
//
// When the content changes (ContentWatch.h), Load() builds the scene from the
// files aside at once (GameSession::LoadContent, no hook runs). Content with
// errors is not applied: the running scene goes on as it was and shows the
// errors over the game, one line each with file, object path and field, until
// content without errors is loaded. Good content waits for the next level
// set-up: while a level is being played (from the game's LevelStarted to its
// LevelFinished) it is held, with a note on the screen; as soon as no level is
// in play (the menu, or the moment a level ends: a pending reload does not wait
// for the result window) ApplyDue swaps it in. ReloadNow (the window's reload
// key) does not wait: it loads the files as they stand and, when they have no
// errors, swaps them in at once, leaving a level in play unfinished (no result,
// no progress). A reload is a fresh scene load: the game starts again from its
// scene as at a start, with the saved progress (the level counter) and the game
// time kept.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/GameSession.h"

namespace engine {
class SceneObject;
}

namespace app {

class ContentReloader {
public:
    explicit ContentReloader(GameSession& session);
    ~ContentReloader();
    ContentReloader(const ContentReloader&) = delete;
    ContentReloader& operator=(const ContentReloader&) = delete;

    // Loads the changed content aside; false when it has errors (Errors() says which).
    bool Load();
    // Swaps loaded content in when no level is in play; `letGo` runs just before,
    // for whatever holds the running scene (a renderer). True when it did.
    bool ApplyDue(const std::function<void()>& letGo);
    // Loads the content and swaps it in at once, even in the middle of a level;
    // false (and nothing changed but the errors shown) when it has errors.
    bool ReloadNow(const std::function<void()>& letGo);

    bool Pending() const { return pending_ != nullptr; }
    bool LevelInPlay() const { return inPlay_; }
    const std::vector<std::string>& Errors() const { return errors_; }
    // The scene object showing errors or the note, or null.
    engine::SceneObject* Notice() const { return notice_; }

    static constexpr std::size_t kShownErrors = 8;  // more are counted, not listed

private:
    bool LoadAside();
    void Apply(const std::function<void()>& letGo);
    void ShowNotice(const std::string& text, bool error);
    void HideNotice();

    GameSession& session_;
    LoadedContentPtr pending_;
    std::vector<std::string> errors_;
    engine::SceneObject* notice_ = nullptr;
    bool inPlay_ = false;
    std::uint64_t startedToken_ = 0;
    std::uint64_t finishedToken_ = 0;
};

}  // namespace app
