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
// frames stay readable for screenshots), --max-pixels N (the drawing buffer's
// cap, 0 for none; default 1080 x 2340) and --render-scale auto|F (the world's
// and the drawing buffer's resolution following the frame rate, or the world's
// fixed and the buffer at its cap; RenderBudget.h). The safe-area insets are
// the page's (env(safe-area-inset-*)) unless --safe-area gives others, in the
// picture's pixels (a phone's notch tried in a desktop browser). Content is
// packed into the build under /content; saves go under the key prefix
// "ember-dash/" (--data changes it). After the first frame is drawn the page's
// Module.onFirstFrame() is called; a failure to start goes to
// Module.showFailure(text) and the console. The session is recorded in memory
// as it plays (Replay.h), for the page to save as a file (runner_replay,
// WebTestHooks.cpp).
//
// The game stands still (no frames played, nothing drawn, no sound, the finger
// lifted) while the page holds it (WebPage::Holds: a phone held sideways,
// another tab playing) and while the WebGL context is lost. A lost context takes
// the renderer with it; when the browser restores the context a new renderer
// makes every GL resource again (programs, buffers, textures, the font atlas)
// and the game goes on from the frame it stood at. The page says the picture
// was lost meanwhile, and that it cannot be restored when the browser has not
// given it back after kRestoreWait seconds or the renderer cannot be made.
// The first frame is always played, so the page's first frame (and the menu
// under a notice) is drawn whatever holds the game. A tap made while the game
// loaded reaches it after that first frame.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/FrameClock.h"
#include "apps/common/FrameInput.h"
#include "apps/common/GameSession.h"
#include "apps/common/PlayerOptions.h"
#include "apps/common/RenderBudget.h"
#include "apps/web/WebAudio.h"
#include "apps/web/WebCanvas.h"
#include "apps/web/WebHaptics.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

struct WebOptions : PlayerOptions {
    bool keepFrame = false;
    long long maxPixels = RenderBudget::kDefaultMaxPixels;
    float renderScale = 0.f;  // 0: follow the frame rate
};

class WebPlayer {
public:
    static constexpr double kRestoreWait = 3.0;  // seconds

    // Starts the game in the page; 0 when it runs, 2 when it cannot start.
    static int Run(const std::vector<std::string>& args);
    // The running player, or null before Run succeeded.
    static WebPlayer* Running();

    engine::Scene& GetScene() { return session_.GetScene(); }
    double Now() { return session_.GetRuntime().Now(); }
    const WebCanvas& Canvas() const { return *canvas_; }
    const WebAudio& Audio() const { return audio_; }
    const RenderBudget& Budget() const { return budget_; }
    // Why the game stands still now (WebPage's hold bits, kHoldPicture); 0 while it plays.
    int Holds() const { return holds_; }
    static constexpr int kHoldPicture = 1 << 8;  // the WebGL context is lost
    // The replay of the session so far.
    std::string ReplayText() const { return input_.RecordingText(); }

private:
    WebPlayer() = default;
    bool Start(const std::vector<std::string>& args, std::string& error);
    bool MakeRenderer(std::string& error);
    // The page's insets, or --safe-area's when given (a phone's, tried on a desktop).
    engine::ScreenInsets SafeInsets() const;
    void Frame();
    void Hold(int holds);
    void PictureLost();
    void PictureRestored();
    static void FrameCallback(void* self);

    WebOptions options_;
    std::unique_ptr<WebCanvas> canvas_;
    WebAudio audio_;
    GameSession session_;
    WebHaptics haptics_;  // installed in the session's context, so made after it
    std::unique_ptr<engine::GlRenderer> renderer_;
    FrameInput input_;
    FrameClock clock_;
    RenderBudget budget_;
    std::optional<double> lastFrameAt_;  // when the last played frame began, seconds
    int holds_ = 0;
    double pictureLostAt_ = 0.0;
    bool pictureGivenUp_ = false;
    bool drewFirstFrame_ = false;
    bool tookEarlyTap_ = false;
};

}  // namespace app
