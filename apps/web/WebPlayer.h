// runner in a browser page: options from the page's address, the canvas, the
// game session with saves in local storage, the WebGL 2 renderer, sound from
// the first moment the browser allows (WebAudio.h), vibration through the
// page's vibration API, and the frame loop driven by the browser.
//
// The browser calls one frame per animation frame (emscripten_set_main_loop at
// the display's rate); a frame's time is the real time since the last one,
// capped by FrameClock so a tab switched away and back does not run a long
// physics catch-up. Options are the shared player options (the page turns
// "?autoplay&seed=3" into --autoplay --seed 3) plus --keep-frame (drawn
// frames stay readable for screenshots). Content is packed into the build under
// /content; saves go under the key prefix "ember-dash/" (--data changes it).
// After the first frame is drawn the page's Module.onFirstFrame() is called; a
// failure to start goes to Module.showFailure(text) and the console. The
// session is recorded in memory as it plays (Replay.h), for the page to save
// as a file (runner_replay, WebTestHooks.cpp).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/FrameClock.h"
#include "apps/common/FrameInput.h"
#include "apps/common/GameSession.h"
#include "apps/common/PlayerOptions.h"
#include "apps/web/WebAudio.h"
#include "apps/web/WebCanvas.h"
#include "apps/web/WebHaptics.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

struct WebOptions : PlayerOptions {
    bool keepFrame = false;
};

class WebPlayer {
public:
    // Starts the game in the page; 0 when it runs, 2 when it cannot start.
    static int Run(const std::vector<std::string>& args);
    // The running player, or null before Run succeeded.
    static WebPlayer* Running();

    engine::Scene& GetScene() { return session_.GetScene(); }
    double Now() { return session_.GetRuntime().Now(); }
    const WebCanvas& Canvas() const { return *canvas_; }
    const WebAudio& Audio() const { return audio_; }
    // The replay of the session so far.
    std::string ReplayText() const { return input_.RecordingText(); }

private:
    WebPlayer() = default;
    bool Start(const std::vector<std::string>& args, std::string& error);
    void Frame();
    static void FrameCallback(void* self);

    WebOptions options_;
    std::unique_ptr<WebCanvas> canvas_;
    WebAudio audio_;
    GameSession session_;
    WebHaptics haptics_;  // installed in the session's context, so made after it
    std::unique_ptr<engine::GlRenderer> renderer_;
    FrameInput input_;
    FrameClock clock_;
    bool drewFirstFrame_ = false;
};

}  // namespace app
