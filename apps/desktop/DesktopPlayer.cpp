#include "apps/desktop/DesktopPlayer.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "apps/common/Autoplayer.h"
#include "apps/common/FrameClock.h"
#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"
#include "apps/common/VibratorConsole.h"
#include "apps/desktop/DesktopOptions.h"
#include "apps/desktop/DesktopWindow.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/platform/Device.h"
#include "engine/platform/jni/JniBridge.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/Screenshot.h"

namespace app {
namespace {

int Fail(const std::string& message, int status = 2) {
    std::cerr << "runner: " << message << "\n";
    return status;
}

// Seconds on the steady clock.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The Java bridge of a run given a Java class path, installed while it lives
// (the Java VM itself starts at the bridge's first call and stays).
class InstalledJavaBridge {
public:
    explicit InstalledJavaBridge(const std::string& classPath) {
        if (classPath.empty())
            return;
        bridge_.emplace(engine::JniOptions{"", classPath, {}});
        engine::JavaBridge::SetCurrent(&*bridge_);
    }
    ~InstalledJavaBridge() {
        if (bridge_)
            engine::JavaBridge::SetCurrent(nullptr);
    }
    InstalledJavaBridge(const InstalledJavaBridge&) = delete;
    InstalledJavaBridge& operator=(const InstalledJavaBridge&) = delete;

private:
    std::optional<engine::JniBridge> bridge_;
};

void ToggleConsole(engine::Scene& scene) {
    if (engine::SceneObject* console = FindVibratorConsole(scene))
        console->SetActive(!console->ActiveSelf());
}

}  // namespace

int RunDesktop(const std::vector<std::string>& args) {
    std::string error;
    const auto options = ParseDesktopOptions(args, error);
    if (!options)
        return Fail(error + "\n" + DesktopUsage());
    if (options->help) {
        std::cout << DesktopUsage();
        return 0;
    }
    std::optional<ScriptPlayer> script;
    if (!LoadScriptPlayer(options->inputFile, script, error))
        return Fail(error);
    if (!options->screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options->screenshotDir, ec);
        if (ec)
            return Fail("cannot create the screenshot folder '" + options->screenshotDir +
                        "': " + ec.message());
    }

    auto window =
        DesktopWindow::Open(options->windowWidth, options->windowHeight, "Ember Dash", error);
    if (!window)
        return Fail(error, kNoDisplay);
    auto audio = engine::OpenAlBackend::OpenDefault();
    engine::AudioBackend::SetCurrent(audio.get());

    engine::Device::Set(engine::DeviceType::Desktop, "desktop", "runner");
    const InstalledJavaBridge java(options->javaClassPath);  // outlives the session's scene
    SessionOptions sessionOptions = options->session;
    sessionOptions.screenWidth = static_cast<int>(window->Picture().width);
    sessionOptions.screenHeight = static_cast<int>(window->Picture().height);
    GameSession session;
    std::vector<std::string> errors;
    if (!session.Start(sessionOptions, errors)) {
        for (const std::string& e : errors)
            std::cerr << e << "\n";
        return Fail("the scene could not be started (" + std::to_string(errors.size()) +
                    (errors.size() == 1 ? " problem)" : " problems)"));
    }
    auto renderer = engine::GlRenderer::Create(session.GetScene(), session.Loader().Source(),
                                               engine::RenderStyle{}, error);
    if (!renderer)
        return Fail("the renderer could not be set up: " + error, kNoDisplay);
    renderer->SetTarget(window->FramebufferWidth(), window->FramebufferHeight(), window->Picture());
    session.GetRuntime().SetPresenter(renderer.get());
    if (options->console)
        ToggleConsole(session.GetScene());

    std::optional<Autoplayer> autoplayer;
    if (options->autoplay)
        autoplayer.emplace(options->session.seed);
    FrameClock clock;
    std::size_t nextShot = 0;
    while (!window->ShouldClose()) {
        if (window->PollEvents()) {
            const engine::Rect picture = window->Picture();
            engine::Screen::SetSize(static_cast<int>(picture.width),
                                    static_cast<int>(picture.height));
            renderer->SetTarget(window->FramebufferWidth(), window->FramebufferHeight(), picture);
        }
        if (window->TakeConsoleKey())
            ToggleConsole(session.GetScene());
        const float measured = clock.Tick(SteadySeconds());
        const float dt = options->dt > 0.f ? options->dt : measured;
        engine::Runtime& runtime = session.GetRuntime();
        if (script && !script->QueueDue(runtime.Now() + dt, session.GetScene(), error))
            return Fail(error);
        if (autoplayer)
            autoplayer->QueueInput(runtime.Now() + dt, dt);
        session.Frame(dt);
        if (audio)
            audio->Sync();
        const double now = runtime.Now();
        const auto& shots = options->screenshotAt;
        if (nextShot < shots.size() && shots[nextShot] <= now + 1e-6) {
            const engine::PixelImage image = engine::Screenshot::Read(renderer->Picture());
            for (; nextShot < shots.size() && shots[nextShot] <= now + 1e-6; ++nextShot) {
                if (!engine::Screenshot::WritePng(
                        image, ScreenshotPath(options->screenshotDir, shots[nextShot]), error))
                    return Fail(error);
            }
        }
        window->SwapBuffers();
        if (options->quitAfter > 0.0 && now + 1e-6 >= options->quitAfter)
            break;
    }
    session.GetRuntime().SetPresenter(nullptr);
    engine::AudioBackend::SetCurrent(nullptr);
    return 0;
}

}  // namespace app
