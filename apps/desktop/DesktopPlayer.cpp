/*
 * Runs the game in a window, from the command line to the exit status. Options, input files and
 * the screenshot folder are settled first, so a mistake there ends the run before a window opens;
 * then come window, sound, Java bridge, session and renderer. Each turn of the loop polls events,
 * applies the console and reload keys, fixes the frame time, runs the session's frame, saves due
 * screenshots and swaps buffers. The order of the locals in RunDesktop matters, since they are
 * destroyed in reverse: the renderer goes before the session, and both before the window with its
 * OpenGL context.
 */
#include "apps/desktop/DesktopPlayer.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "apps/common/ContentReload.h"
#include "apps/common/ContentWatch.h"
#include "apps/common/FrameClock.h"
#include "apps/common/FrameInput.h"
#include "apps/common/GameSession.h"
#include "apps/common/HapticsLog.h"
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

// Flips the object's own active flag, so the same call opens and closes the console; in a scene
// without one it does nothing.
void ToggleConsole(engine::Scene& scene) {
    if (engine::SceneObject* console = FindVibratorConsole(scene))
        console->SetActive(!console->ActiveSelf());
}

}  // namespace

int RunDesktop(const std::vector<std::string>& args) {
    std::string error;
    const auto options = ParseDesktopOptions(args, error);
    // A bad command line prints the reason and the usage to standard error with status 2, while a
    // request for help prints to standard output with status 0.
    if (!options)
        return Fail(error + "\n" + DesktopUsage());
    if (options->help) {
        std::cout << DesktopUsage();
        return 0;
    }
    FrameInput input;
    if (!input.Load(*options, error))
        return Fail(error);
    if (!options->screenshotDir.empty()) {
        // With an error code passed in, create_directories does not throw on a file system error,
        // and a folder that already exists is no error.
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
    // The sound output and the Java bridge (given a Java class path; the Java VM
    // itself starts at its first call and stays) outlive the session's scene.
    auto audio = engine::OpenAlBackend::OpenDefault();
    std::optional<engine::JniBridge> java;
    if (!options->javaClassPath.empty())
        java.emplace(engine::JniOptions{"", options->javaClassPath, {}});
    GameSession session;  // current from here on: what follows sets up its context
    engine::AudioBackend::SetCurrent(audio.get());
    if (java)
        engine::JavaBridge::SetCurrent(&*java);
    engine::Device::Set(engine::DeviceType::Desktop, "desktop", "runner");
    const HapticsLog haptics;  // what would vibrate, where no plug-in is reached
    SessionOptions sessionOptions = options->session;
    // The game's screen is the letterboxed picture in framebuffer pixels, not the window's size in
    // screen coordinates.
    sessionOptions.screenWidth = static_cast<int>(window->Picture().width);
    sessionOptions.screenHeight = static_cast<int>(window->Picture().height);
    // The files as they stand before the content is read, so that no change is missed.
    std::optional<ContentWatch> watch;
    if (options->watch) {
        std::vector<std::string> folders = options->session.overlayDirs;
        folders.push_back(options->session.contentDir);
        watch.emplace(std::move(folders));
    }
    std::vector<std::string> errors;
    if (!session.Start(input.SessionFor(sessionOptions), errors)) {
        const std::vector<std::string> lines = session.StartFailureLines(errors);
        // Every line but the last is printed as it is; the last goes through Fail, which adds the
        // prefix and gives status 2.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            std::cerr << lines[i] << "\n";
        return Fail(lines.back());
    }
    std::unique_ptr<engine::GlRenderer> renderer;
    // The renderer of the running scene (again after a content reload).
    auto draw = [&](std::string& why) {
        renderer = engine::GlRenderer::Create(session.GetScene(), session.Loader().Source(),
                                              engine::RenderStyle{}, why);
        if (!renderer)
            return false;
        renderer->SetTarget(window->FramebufferWidth(), window->FramebufferHeight(),
                            window->Picture());
        renderer->SetWorldScale(options->worldScale);
        session.GetRuntime().SetPresenter(renderer.get());
        return true;
    };
    if (!draw(error))
        return Fail("the renderer could not be set up: " + error, kNoDisplay);
    if (!input.Begin(session, options->dt, false, error))
        return Fail(error);
    // A replay keeps the screen it was recorded on (the picture shows it scaled)
    // and takes no mouse.
    window->SetPointerEnabled(!input.Replaying());
    std::optional<ContentReloader> reloader;
    if (watch)
        reloader.emplace(session);
    double nextLook = 0.0;
    if (options->console)
        ToggleConsole(session.GetScene());

    FrameClock clock;
    std::size_t nextShot = 0;
    const double started = SteadySeconds();
    while (!window->ShouldClose() && !input.ReplayEnded()) {
        // True only when the framebuffer's size changed. The renderer then needs its new target in
        // any case, but the game's screen size is left alone during a replay.
        if (window->PollEvents()) {
            const engine::Rect picture = window->Picture();
            if (!input.Replaying())
                engine::Screen::SetSize(static_cast<int>(picture.width),
                                        static_cast<int>(picture.height));
            renderer->SetTarget(window->FramebufferWidth(), window->FramebufferHeight(), picture);
        }
        if (window->TakeConsoleKey())
            ToggleConsole(session.GetScene());
        if (watch && SteadySeconds() >= nextLook) {
            nextLook = SteadySeconds() + ContentWatch::kLookEvery;
            if (watch->Look())
                reloader->Load();
        }
        // Given to the reloader to call before the scene is replaced: the renderer was created
        // from that scene, so the runtime must drop its pointer first and the renderer go next. A
        // successful reload therefore has to be followed by draw, or nothing would present the new
        // scene.
        const auto letGo = [&] {
            session.GetRuntime().SetPresenter(nullptr);
            renderer.reset();
        };
        // Taken on every turn, even without a reloader, so that a press is used up at once. With
        // one, F5 asks for the reload now; otherwise only a reload that has come due is applied.
        const bool reloadKey = window->TakeReloadKey();
        if (reloader && (reloadKey ? reloader->ReloadNow(letGo) : reloader->ApplyDue(letGo))) {
            if (!draw(error))
                return Fail("the renderer could not be set up again: " + error, kNoDisplay);
            input.Restart();
        }
        // The clock ticks on every turn, also when a fixed --dt above 0 replaces the measured
        // time.
        const float measured = clock.Tick(SteadySeconds());
        float dt = options->dt > 0.f ? options->dt : measured;
        engine::Runtime& runtime = session.GetRuntime();
        if (!input.BeforeFrame(session, dt, error))
            return Fail(error);
        if (input.Replaying()) {  // at the pace it was recorded
            // How far game time after this frame would run ahead of the real time since the loop
            // began. At game time 2.00 with dt 0.02 and 1.97 s elapsed, ahead is 0.05 and the
            // thread sleeps 50 ms; when the replay is behind, it does not sleep and so catches up.
            const double ahead = runtime.Now() + dt - (SteadySeconds() - started);
            if (ahead > 0.0)
                std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
        }
        session.Frame(dt);
        if (audio)
            audio->Sync();
        const double now = runtime.Now();
        const auto& shots = options->screenshotAt;
        // The small tolerance lets a time count as reached when the summed frame times fall just
        // short of it. The picture is read before SwapBuffers, because the back buffer's contents
        // are undefined after a swap.
        if (nextShot < shots.size() && shots[nextShot] <= now + 1e-6) {
            const engine::PixelImage image = engine::Screenshot::Read(renderer->Picture());
            // Times that fall within the same frame share one image: with 1.00 and 1.01 due and a
            // frame going from 0.99 to 1.02, both files get the same picture.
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
    // The runtime and the audio backend hold plain pointers, so they are cleared while the
    // renderer and the sound output still exist.
    session.GetRuntime().SetPresenter(nullptr);
    engine::AudioBackend::SetCurrent(nullptr);
    if (input.ReplayEnded())
        std::cout << "runner: the replay ended at " << session.GetRuntime().Now()
                  << " s of game time\n";
    // A failure to finish the input is reported ahead of lost analytics lines, so status 2 wins
    // over kLinesLost when both occur.
    if (!input.End(error))
        return Fail(error);
    if (const std::string lost = session.LostEventLines(); !lost.empty())
        return Fail(lost, kLinesLost);
    return 0;
}

}  // namespace app
