/*
 * Runs the game inside a browser page. Run makes one player; Start reads the options, opens the
 * canvas, starts the session and makes the renderer, in that order because the later steps use the
 * earlier ones. From then on the browser calls Frame, which brings the canvas, the screen and the
 * holds up to date before it decides whether to play a frame. Losing the WebGL context destroys
 * the renderer, and Frame takes a null renderer_ as a reason to hold the game.
 */
#include "apps/web/WebPlayer.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <iostream>

#include "apps/web/WebPage.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace {

// Info lines to the console's log, warnings and errors to its error stream, so
// a corrupt save or a missing clip stands out in the browser's console.
class ConsoleLogSink final : public engine::LogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        std::ostream& out = entry.level == engine::LogLevel::Info ? std::cout : std::cerr;
        out << engine::FormatLogLine(entry) << std::endl;
    }
};

// A reference to the pointer, so that Run can set it and Running can read it.
app::WebPlayer*& Instance() {
    static app::WebPlayer* player = nullptr;
    return player;
}

double Seconds() {
    return emscripten_get_now() / 1000.0;
}

// Joins the reasons of the set bits: 1 and 256 together give "the phone is held sideways, the
// picture is lost".
std::string HoldReasons(int holds) {
    std::string reasons;
    auto add = [&](int bit, const char* why) {
        if ((holds & bit) != 0)
            reasons += (reasons.empty() ? "" : ", ") + std::string(why);
    };
    add(app::WebPage::kHoldLandscape, "the phone is held sideways");
    add(app::WebPage::kHoldOtherTab, "another tab plays the game");
    add(app::WebPlayer::kHoldPicture, "the picture is lost");
    return reasons;
}

}  // namespace

namespace app {

int WebPlayer::Run(const std::vector<std::string>& args) {
    // The player lives as long as the page: the browser calls its frames. Its
    // session's context is current from here on.
    auto* player = new WebPlayer();
    // Static because the log is given its address and goes on being written to after Run has
    // returned.
    static ConsoleLogSink console;
    engine::Log::SetSink(&console);
    std::string error;
    if (!player->Start(args, error)) {
        std::cerr << "runner: " << error << std::endl;
        WebPage::ShowFailure(error);
        return 2;
    }
    // Set only after Start succeeded, so whoever asks for the running player gets null or one with
    // a canvas and a session.
    Instance() = player;
    // A rate of 0 means the browser's own animation frames; the last 0 makes the call return
    // instead of simulating an endless loop, so Run comes back while the game plays on.
    emscripten_set_main_loop_arg(FrameCallback, player, 0, 0);
    return 0;
}

WebPlayer* WebPlayer::Running() {
    return Instance();
}

bool WebPlayer::Start(const std::vector<std::string>& args, std::string& error) {
    // Set before the options are read, so that an option can replace them.
    options_.session.contentDir = "/content";
    options_.session.dataDir = "ember-dash";
    const bool read =
        ReadOptions(args, options_, error, [&](OptionReader& reader, const std::string& arg) {
            if (arg == "--keep-frame") {
                options_.keepFrame = true;
                return true;
            }
            if (arg == "--analytics-key")  // the page's ?analytics-key=KEY
                return reader.Value(options_.session.analyticsKey);
            if (arg == "--max-pixels")
                return reader.WholeNumber(options_.maxPixels, 0, 100000000,
                                          "a number of pixels from 0 (no cap) to 100000000");
            if (arg == "--render-scale") {
                std::string value;
                if (!reader.Value(value))
                    return false;
                // Leaves renderScale as it is; its default of 0 means following the frame rate.
                if (value == "auto")
                    return true;
                char* end = nullptr;
                const float scale = std::strtof(value.c_str(), &end);
                // The whole text must be a number: for "0.5x" strtof stops at the x and the value
                // is refused. The range test is negated so that NaN, which fails every comparison,
                // is refused too.
                if (end != value.c_str() + value.size() ||
                    !(scale >= engine::GlRenderer::kMinWorldScale && scale <= 1.f))
                    return reader.Fail(
                        "--render-scale expects auto or a fraction from 0.25 to 1, "
                        "got '" +
                        value + "'");
                options_.renderScale = scale;
                return true;
            }
            return reader.Fail("unknown option '" + arg + "'");
        });
    if (!read || !input_.Load(options_, error))
        return false;
    budget_ = RenderBudget(options_.renderScale);

    canvas_ = WebCanvas::Open(options_.keepFrame, options_.maxPixels, error);
    if (!canvas_)
        return false;
    // The callbacks keep a bare pointer to the player, which Run never deletes.
    canvas_->OnGesture([this] { audio_.OnGesture(); });
    canvas_->OnContextLost([this] { PictureLost(); });
    canvas_->OnContextRestored([this] { PictureRestored(); });

    engine::Device::Set(engine::DeviceType::Handheld, "browser", "runner");
    // A copy, because SafeInsets() looks at options_.session.safeArea to see whether --safe-area
    // was given; the page's insets written there would be taken for the player's own and never
    // follow the page again.
    SessionOptions session = options_.session;
    session.screenWidth = static_cast<int>(canvas_->Picture().width);
    session.screenHeight = static_cast<int>(canvas_->Picture().height);
    session.safeArea = SafeInsets();
    std::vector<std::string> errors;
    if (!session_.Start(input_.SessionFor(session), errors)) {
        for (const std::string& e : errors)
            std::cerr << e << "\n";
        error = "the scene could not be started (" + std::to_string(errors.size()) +
                (errors.size() == 1 ? " problem" : " problems") + ", see the console)";
        return false;
    }
    if (!MakeRenderer(error)) {
        error = "the renderer could not be set up: " + error;
        return false;
    }
    return input_.Begin(session_, options_.dt, true, error);
}

// Shared by Start and PictureRestored, so it hands a new renderer all it needs: the target, the
// current world scale and its place as the runtime's presenter. On failure renderer_ stays null
// and the presenter is not touched.
bool WebPlayer::MakeRenderer(std::string& error) {
    renderer_ = engine::GlRenderer::Create(session_.GetScene(), session_.Loader().Source(),
                                           engine::RenderStyle{}, error);
    if (!renderer_)
        return false;
    renderer_->SetTarget(canvas_->FramebufferWidth(), canvas_->FramebufferHeight(),
                         canvas_->Picture());
    renderer_->SetWorldScale(budget_.WorldScale());
    session_.GetRuntime().SetPresenter(renderer_.get());
    return true;
}

engine::ScreenInsets WebPlayer::SafeInsets() const {
    return options_.session.safeArea != engine::ScreenInsets{} ? options_.session.safeArea
                                                               : canvas_->SafeInsets();
}

// The browser loop takes a plain function and a pointer; the pointer is the player that Run passed
// in.
void WebPlayer::FrameCallback(void* self) {
    static_cast<WebPlayer*>(self)->Frame();
}

void WebPlayer::Frame() {
    const double now = Seconds();
    // Done even while the game is held, so that a turned phone or a resized window is still
    // followed.
    const bool resized = canvas_->Update(budget_.BufferScale());
    budget_.SetBufferFloor(canvas_->BufferFloor());
    if (resized) {
        const engine::Rect picture = canvas_->Picture();
        // A replay keeps the game's own screen size and insets whatever the window does; only the
        // renderer's target follows the canvas.
        if (!input_.Replaying())
            engine::Screen::SetSize(static_cast<int>(picture.width),
                                    static_cast<int>(picture.height));
        if (renderer_)
            renderer_->SetTarget(canvas_->FramebufferWidth(), canvas_->FramebufferHeight(),
                                 picture);
        budget_.Settle();
    }
    if (!input_.Replaying() && SafeInsets() != engine::Screen::SafeInsets())
        engine::Screen::SetSafeInsets(SafeInsets());

    // The page's holds count only once the first frame is drawn, but a missing renderer counts
    // from the start, since nothing could be drawn without it.
    Hold((drewFirstFrame_ ? WebPage::Holds() : 0) | (renderer_ ? 0 : kHoldPicture));
    if (holds_ != 0) {
        // The flag makes the notice go out once and not at every held frame. For a context lost at
        // 10 s it comes with the first frame after 13 s.
        if (!renderer_ && !pictureGivenUp_ && now - pictureLostAt_ > kRestoreWait) {
            pictureGivenUp_ = true;
            WebPage::Notice("picture",
                            "The picture was lost and the browser has not given it back. Reload "
                            "the page to play on.");
        }
        if (resized && renderer_)
            renderer_->Draw();  // the game standing still, at the screen's new size
        return;
    }
    // Below the hold check, so the tap waits until the game really plays. The flag is set whether
    // or not there was a tap: the page is asked once.
    if (drewFirstFrame_ && !tookEarlyTap_) {
        tookEarlyTap_ = true;
        if (canvas_->DeliverEarlyTap())
            audio_.OnGesture();
    }
    const float measured = clock_.Tick(now);
    float dt = options_.dt > 0.f ? options_.dt : measured;
    std::string error;
    if (!input_.BeforeFrame(session_, dt, error))
        std::cerr << "runner: " << error << std::endl;  // the script stops; the game goes on
    session_.Frame(dt);
    audio_.Sync(session_.GetScene());
    // Measured from the start of one played frame to the start of the next. After a start or a
    // hold there is no earlier time, so that frame is not judged. A changed buffer scale is picked
    // up by the canvas update of the next frame.
    if (lastFrameAt_ && budget_.FrameTook(now - *lastFrameAt_))
        renderer_->SetWorldScale(budget_.WorldScale());
    lastFrameAt_ = now;
    if (!drewFirstFrame_) {
        drewFirstFrame_ = true;
        WebPage::FirstFrameDrawn();
    }
}

// A change in the reasons is logged, but the canvas, the sound and the clock are touched only when
// the game goes from playing to held or back. From 1 to 257, say, only the log line is written.
void WebPlayer::Hold(int holds) {
    const bool wasHeld = holds_ != 0;
    const bool held = holds != 0;
    if (holds != holds_) {
        engine::Log::Info(held ? "web: the game stands still: " + HoldReasons(holds)
                               : std::string("web: the game goes on"));
    }
    holds_ = holds;
    if (held == wasHeld)
        return;
    canvas_->SetHeld(held);
    audio_.SetPaused(held);
    if (!held) {  // the time stood still meanwhile
        // A fresh clock and no last frame time keep the seconds spent held from counting as one
        // very long frame.
        clock_ = FrameClock{};
        lastFrameAt_.reset();
        budget_.Settle();
    }
}

void WebPlayer::PictureLost() {
    // The runtime holds a bare pointer to the renderer, so it must let go before the renderer is
    // destroyed.
    session_.GetRuntime().SetPresenter(nullptr);
    renderer_.reset();  // every GL call on a lost context does nothing
    pictureLostAt_ = Seconds();
    // Each loss gets its own full waiting time.
    pictureGivenUp_ = false;
    engine::Log::Warning("web: the WebGL context was lost; the game waits for it to come back");
    WebPage::Notice("picture", "The picture was lost. Getting it back…");
}

// Does not resume the game itself: the next Frame finds a renderer again and lifts the hold.
void WebPlayer::PictureRestored() {
    std::string error;
    if (!MakeRenderer(error)) {
        // Keeps the waiting-time notice in Frame from replacing the one shown here. With renderer_
        // still null the game stays held.
        pictureGivenUp_ = true;
        engine::Log::Error("web: the WebGL context came back but the renderer failed: " + error);
        WebPage::Notice("picture", "The picture could not be made again (" + error +
                                       "). Reload the page to play on.");
        return;
    }
    engine::Log::Info("web: the WebGL context is back: every GL resource was made again");
    WebPage::Notice("picture", "");
}

}  // namespace app
