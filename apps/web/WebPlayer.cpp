#include "apps/web/WebPlayer.h"

#include <emscripten/emscripten.h>

#include <iostream>

#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace {

// clang-format off
EM_JS(void, runner_js_first_frame, (), {
    if (Module.onFirstFrame)
        Module.onFirstFrame();
});
// clang-format on

// clang-format off
EM_JS(void, runner_js_show_failure, (const char* text), {
    if (Module.showFailure)
        Module.showFailure(UTF8ToString(text));
});
// clang-format on

// Info lines to the console's log, warnings and errors to its error stream, so
// a corrupt save or a missing clip stands out in the browser's console.
class ConsoleLogSink final : public engine::LogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        std::ostream& out = entry.level == engine::LogLevel::Info ? std::cout : std::cerr;
        out << engine::FormatLogLine(entry) << std::endl;
    }
};

app::WebPlayer*& Instance() {
    static app::WebPlayer* player = nullptr;
    return player;
}

}  // namespace

namespace app {

int WebPlayer::Run(const std::vector<std::string>& args) {
    // The player lives as long as the page: the browser calls its frames. Its
    // session's context is current from here on.
    auto* player = new WebPlayer();
    static ConsoleLogSink console;
    engine::Log::SetSink(&console);
    std::string error;
    if (!player->Start(args, error)) {
        std::cerr << "runner: " << error << std::endl;
        runner_js_show_failure(error.c_str());
        return 2;
    }
    Instance() = player;
    emscripten_set_main_loop_arg(FrameCallback, player, 0, 0);
    return 0;
}

WebPlayer* WebPlayer::Running() {
    return Instance();
}

bool WebPlayer::Start(const std::vector<std::string>& args, std::string& error) {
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
            return reader.Fail("unknown option '" + arg + "'");
        });
    if (!read || !input_.Load(options_, error))
        return false;

    canvas_ = WebCanvas::Open(options_.keepFrame, error);
    if (!canvas_)
        return false;
    canvas_->OnGesture([this] { audio_.OnGesture(); });

    engine::Device::Set(engine::DeviceType::Handheld, "browser", "runner");
    SessionOptions session = options_.session;
    session.screenWidth = static_cast<int>(canvas_->Picture().width);
    session.screenHeight = static_cast<int>(canvas_->Picture().height);
    std::vector<std::string> errors;
    if (!session_.Start(input_.SessionFor(session), errors)) {
        for (const std::string& e : errors)
            std::cerr << e << "\n";
        error = "the scene could not be started (" + std::to_string(errors.size()) +
                (errors.size() == 1 ? " problem" : " problems") + ", see the console)";
        return false;
    }
    renderer_ = engine::GlRenderer::Create(session_.GetScene(), session_.Loader().Source(),
                                           engine::RenderStyle{}, error);
    if (!renderer_) {
        error = "the renderer could not be set up: " + error;
        return false;
    }
    renderer_->SetTarget(canvas_->FramebufferWidth(), canvas_->FramebufferHeight(),
                         canvas_->Picture());
    session_.GetRuntime().SetPresenter(renderer_.get());
    return input_.Begin(session_, options_.dt, true, error);
}

void WebPlayer::FrameCallback(void* self) {
    static_cast<WebPlayer*>(self)->Frame();
}

void WebPlayer::Frame() {
    if (canvas_->Update()) {
        const engine::Rect picture = canvas_->Picture();
        engine::Screen::SetSize(static_cast<int>(picture.width), static_cast<int>(picture.height));
        renderer_->SetTarget(canvas_->FramebufferWidth(), canvas_->FramebufferHeight(), picture);
    }
    const float measured = clock_.Tick(emscripten_get_now() / 1000.0);
    float dt = options_.dt > 0.f ? options_.dt : measured;
    std::string error;
    if (!input_.BeforeFrame(session_, dt, error))
        std::cerr << "runner: " << error << std::endl;  // the script stops; the game goes on
    session_.Frame(dt);
    audio_.Sync(session_.GetScene());
    if (!drewFirstFrame_) {
        drewFirstFrame_ = true;
        runner_js_first_frame();
    }
}

}  // namespace app
