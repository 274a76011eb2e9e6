// runner in a real window on a virtual X display (xvfb-run): scripted frames
// with screenshots, checked for what shows without matching exact pixels.
//   RendererWindowTest  the desktop test scene (tests/fixtures/desktop) laid over
//                       the shipped content: features of the renderer itself
//   ShippedWindowTest   the shipped game played by a script: the three windows
//   ConsoleWindowTest   runner --console: the vibration test console over the game
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/Process.h"
#include "tests/window/ScreenshotImage.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;
using window_test::Region;
using window_test::Rgb;
using window_test::ScreenshotImage;

const std::string kDesktopFixture = std::string(RUNNER_FIXTURES_DIR) + "/desktop";

// Under the sanitizers the player is checked for memory errors but not for leaks:
// the GL driver is loaded and unloaded at run time and leaves allocations that
// cannot be told apart by name (our own code's leaks are checked by the other suites).
ProcessResult Play(const TempDir& dir, const std::string& args) {
    return RunProcess(std::string(XVFB_RUN) + " -a -s \"-screen 0 1080x1920x24\" env " +
                      "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + RUNNER_DESKTOP +
                      " --data " + dir.File("data") + " --dt 0.0333333 --screenshot-dir " +
                      dir.File("shots") + " " + args);
}

bool Bright(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}
// The blue of the characters' shirts, lit or in shade.
bool Blue(Rgb c) {
    return c.b > 150 && c.r < 90 && c.g > 60 && c.g < 170;
}
bool Everything(Rgb) {
    return true;
}

// One run of the player per suite; each test reads its screenshots.
class PlayerRun {
public:
    explicit PlayerRun(const std::string& args) : result_(Play(dir_, args)) {}
    const ProcessResult& Result() const { return result_; }
    ScreenshotImage Shot(double t) const {
        ScreenshotImage image;
        const std::string name = "shots/screenshot-" + Time(t) + ".png";
        EXPECT_TRUE(image.Load(dir_.File(name))) << name << "\n" << result_.err;
        return image;
    }

private:
    static std::string Time(double t) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", t);
        return text;
    }
    TempDir dir_;
    ProcessResult result_;
};

class RendererWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = std::make_unique<PlayerRun>("--overlay " + kDesktopFixture +
                                           " --screenshot-at 0.5,1.5 --quit-after 1.6");
    }
    static void TearDownTestSuite() { run_.reset(); }
    static inline std::unique_ptr<PlayerRun> run_;
};

TEST_F(RendererWindowTest, ThePlayerRunsItsFramesAndQuitsOnTime) {
    EXPECT_EQ(run_->Result().exitCode, 0) << run_->Result().err;
    EXPECT_EQ(run_->Result().err.find("runner:"), std::string::npos) << run_->Result().err;
}

TEST_F(RendererWindowTest, TheFrameIsDrawnAtTheWindowsSizeAndIsNotBlank) {
    const ScreenshotImage shot = run_->Shot(0.5);
    EXPECT_EQ(shot.Width(), 540);
    EXPECT_EQ(shot.Height(), 960);
    EXPECT_GT(shot.Colours({}), 200) << "a shaded scene, not a cleared screen";
    EXPECT_GT(shot.Colours({0.f, 0.f, 1.f, 0.3f}), 40) << "the track and walls ahead";
}

TEST_F(RendererWindowTest, TheHudLabelHasTextPixels) {
    const ScreenshotImage shot = run_->Shot(0.5);
    // "LEVEL 1": white glyphs on the dark bar at the top, centred.
    const Region label{0.3f, 0.02f, 0.7f, 0.09f};
    const int white = shot.Count(label, Bright);
    EXPECT_GT(white, 400);
    EXPECT_LT(white, shot.Count(label, Everything) / 2) << "glyphs, not a slab";
    EXPECT_LT(shot.Count({0.f, 0.02f, 0.2f, 0.09f}, Bright), 20) << "centred";
}

TEST_F(RendererWindowTest, TheCharacterShowsNearTheLowerMiddle) {
    const ScreenshotImage shot = run_->Shot(0.5);
    EXPECT_GT(shot.Count({0.38f, 0.42f, 0.62f, 0.62f}, Blue), 500);
    EXPECT_LT(shot.Count({0.f, 0.f, 0.3f, 0.4f}, Blue), 50) << "and only there";
}

TEST_F(RendererWindowTest, SpritesShowTheirImageOrTheirColourWhenTheImageIsMissing) {
    const ScreenshotImage shot = run_->Shot(0.5);
    // sprites/Checker.png: magenta and white squares; sprites/Missing.png: no such file.
    EXPECT_GT(shot.Count({0.05f, 0.18f, 0.32f, 0.32f},
                         [](Rgb c) { return c.r > 200 && c.g < 80 && c.b > 200; }),
              1500);
    EXPECT_GT(shot.Count({0.7f, 0.2f, 0.9f, 0.3f},
                         [](Rgb c) { return c.r < 110 && c.g > 190 && c.b > 170; }),
              1500)
        << "the missing image's sprite drawn in its plain colour";
    const std::string& log = run_->Result().out;
    const std::string warning =
        "[warning] Renderer: sprite 'sprites/Missing.png' cannot be drawn: file not found";
    const std::size_t first = log.find(warning);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(warning, first + 1), std::string::npos) << "said once, not every frame";
}

TEST_F(RendererWindowTest, ParticlesAndAnimationChangeThePictureOverTime) {
    EXPECT_GT(run_->Shot(0.5).Differences(run_->Shot(1.5), 24), 2000);
}

TEST_F(RendererWindowTest, AWideWindowKeepsTheNineBySixteenPicture) {
    const PlayerRun wide("--overlay " + kDesktopFixture +
                         " --window 900x960 --screenshot-at 0.2 --quit-after 0.2");
    ASSERT_EQ(wide.Result().exitCode, 0) << wide.Result().err;
    const ScreenshotImage shot = wide.Shot(0.2);
    EXPECT_EQ(shot.Width(), 540);
    EXPECT_EQ(shot.Height(), 960);
    EXPECT_GT(shot.Count({0.38f, 0.42f, 0.62f, 0.62f}, Blue), 500)
        << "the same view, not stretched";
}

// The same scene with the world drawn at half the resolution and scaled up, on a
// phone whose notch covers the top 90 pixels: the world is softer, the HUD's label
// comes down below the notch and its text is as sharp as at the full resolution
// (the label is white glyphs on a translucent bar over the world).
TEST_F(RendererWindowTest, AWorldDrawnAtHalfTheResolutionKeepsTheInterfaceSharp) {
    auto notched = [](const char* worldScale) {
        return std::make_unique<PlayerRun>(
            "--overlay " + kDesktopFixture + " --world-scale " + worldScale +
            " --safe-area 90,0,0,0 --screenshot-at 0.5 --quit-after 0.5");
    };
    const auto whole = notched("1");
    const auto half = notched("0.5");
    ASSERT_EQ(half->Result().exitCode, 0) << half->Result().err;
    const ScreenshotImage full = whole->Shot(0.5);
    const ScreenshotImage scaled = half->Shot(0.5);
    const Region world{0.f, 0.25f, 1.f, 0.9f};
    EXPECT_LT(scaled.Sharpness(world), full.Sharpness(world) * 0.8) << "the world is softer";
    EXPECT_GT(scaled.Colours(world), 200) << "but drawn all the same";
    // "LEVEL 1" at the top (19 to 86 pixels down), and 90 pixels lower under the notch.
    const Region label{0.3f, 0.02f, 0.7f, 0.09f};
    const Region lowered{0.3f, 0.02f + 90.f / 960.f, 0.7f, 0.09f + 90.f / 960.f};
    const int white = run_->Shot(0.5).Count(label, Bright);
    EXPECT_NEAR(scaled.Count(lowered, Bright), white, white / 10) << "the glyphs are as full";
    const double edges = full.Sharpness(lowered, Bright);
    EXPECT_NEAR(scaled.Sharpness(lowered, Bright), edges, edges * 0.05)
        << "and their edges as sharp";
}

// The shipped first level: the menu, play after the tap with the character in
// the middle lane, steering to the right, and the result window after the
// gameplay window's debug WIN button (shown with --dev).
class ShippedWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = std::make_unique<PlayerRun>("--dev --input " + kDesktopFixture +
                                           "/scripts/play_and_win.txt"
                                           " --screenshot-at 0.3,0.9,2.5,5.5 --quit-after 5.5");
    }
    static void TearDownTestSuite() { run_.reset(); }
    static inline std::unique_ptr<PlayerRun> run_;
};

bool Orange(Rgb c) {  // the menu's title
    return c.r > 200 && c.g > 70 && c.g < 150 && c.b < 60;
}
bool Yellow(Rgb c) {  // hints and the result's title
    return c.r > 200 && c.g > 190 && c.b < 120;
}
bool Green(Rgb c) {  // the win's NEXT button
    return c.g > 130 && c.r < 110 && c.b < 110;
}
bool Amber(Rgb c) {  // the loss's TRY AGAIN button
    return c.r > 220 && c.g > 110 && c.g < 170 && c.b < 40;
}

TEST_F(ShippedWindowTest, TheLevelIsPlayedAndWonThroughTheWindow) {
    EXPECT_EQ(run_->Result().exitCode, 0) << run_->Result().err;
    EXPECT_NE(run_->Result().out.find("Lvl started 0"), std::string::npos) << run_->Result().out;
    EXPECT_NE(run_->Result().out.find("Lvl up to 1"), std::string::npos) << run_->Result().out;
}

TEST_F(ShippedWindowTest, TheMenuShowsItsTitleAndTapHint) {
    const ScreenshotImage menu = run_->Shot(0.3);
    EXPECT_GT(menu.Count({0.05f, 0.1f, 0.95f, 0.32f}, Orange), 3000) << "EMBER DASH";
    EXPECT_GT(menu.Count({0.1f, 0.66f, 0.9f, 0.76f}, Yellow), 1000) << "TAP TO PLAY";
}

TEST_F(ShippedWindowTest, TheHudShowsTheLevelAndTheCharacterRunsInTheLowerMiddle) {
    const ScreenshotImage play = run_->Shot(0.9);
    const Region label{0.3f, 0.02f, 0.7f, 0.09f};
    EXPECT_GT(play.Count(label, Bright), 400) << "LEVEL 1";
    EXPECT_LT(play.Count(label, Bright), play.Count(label, Everything) / 2);
    EXPECT_LT(play.Count({0.05f, 0.1f, 0.95f, 0.32f}, Orange), 100) << "the menu's title is gone";
    EXPECT_GT(play.Count({0.35f, 0.45f, 0.65f, 0.75f}, Blue), 400) << "the character";

    const ScreenshotImage steered = run_->Shot(2.5);
    EXPECT_GT(steered.Count({0.5f, 0.45f, 1.f, 0.75f}, Blue),
              3 * steered.Count({0.f, 0.45f, 0.5f, 0.75f}, Blue))
        << "steered into the right lane";
}

TEST_F(ShippedWindowTest, TheResultWindowShowsTheWinAfterTheDebugWin) {
    const ScreenshotImage result = run_->Shot(5.5);
    EXPECT_GT(result.Count({0.05f, 0.24f, 0.95f, 0.36f}, Yellow), 3000) << "FIRE OUT!";
    const Region button{0.25f, 0.68f, 0.75f, 0.82f};
    EXPECT_GT(result.Count(button, Green), 10000) << "the NEXT button";
    EXPECT_LT(result.Count(button, Amber), 100) << "not the loss's button";
    EXPECT_GT(result.Count(button, Bright), 500) << "its label";
}

// The vibration console opened at the start, without a Java bridge: its report
// of a device without vibration support, and an edit that adds error lines.
class ConsoleWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = std::make_unique<PlayerRun>("--console --input " + kDesktopFixture +
                                           "/scripts/console_typing.txt"
                                           " --screenshot-at 0.5,1.2 --quit-after 1.2");
    }
    static void TearDownTestSuite() { run_.reset(); }
    static inline std::unique_ptr<PlayerRun> run_;
};

bool Light(Rgb c) {  // the report's text
    return c.r > 150 && c.g > 150 && c.b > 150;
}

TEST_F(ConsoleWindowTest, TheConsoleCoversTheGameWithItsTitleReportAndControls) {
    ASSERT_EQ(run_->Result().exitCode, 0) << run_->Result().err;
    EXPECT_NE(
        run_->Result().out.find(
            "[error] [Vibrator] No vibrator object: there is no Java bridge on this platform"),
        std::string::npos)
        << run_->Result().out;
    const ScreenshotImage shot = run_->Shot(0.5);
    EXPECT_GT(shot.Count({0.15f, 0.02f, 0.85f, 0.07f},
                         [](Rgb c) { return c.r > 220 && c.g > 150 && c.g < 210 && c.b < 120; }),
              1000)
        << "VIBRATION TEST";
    EXPECT_GT(shot.Count({0.02f, 0.08f, 0.9f, 0.25f}, Light), 2000) << "the report";
    EXPECT_GT(shot.Count({0.03f, 0.77f, 0.48f, 0.84f},
                         [](Rgb c) { return c.g > 100 && c.r < 70 && c.b < 80; }),
              10000)
        << "PLAY";
    EXPECT_LT(shot.Count({0.f, 0.f, 1.f, 1.f}, Blue), 50) << "the game is hidden";
}

TEST_F(ConsoleWindowTest, ARefusedEditShowsItsErrorLinesAndTheTypedText) {
    const Region errors{0.02f, 0.255f, 0.9f, 0.295f};  // under the report's last line
    const Region field{0.04f, 0.63f, 0.96f, 0.69f};
    const ScreenshotImage before = run_->Shot(0.5);
    const ScreenshotImage after = run_->Shot(1.2);
    EXPECT_LT(before.Count(errors, Light), 20);
    EXPECT_GT(after.Count(errors, Light), 300) << "two [ERROR] lines";
    EXPECT_LT(before.Count(field, Bright), 20);
    EXPECT_GT(after.Count(field, Bright), 300) << "100;200";
}

// Thousands of error lines: the report shows the last ones in its panel and
// never runs over the caption, the field and the buttons below it.
class ConsoleFloodWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = std::make_unique<PlayerRun>("--console --input " + kDesktopFixture +
                                           "/scripts/console_flood.txt"
                                           " --screenshot-at 0.6 --quit-after 0.6");
    }
    static void TearDownTestSuite() { run_.reset(); }
    static inline std::unique_ptr<PlayerRun> run_;
};

TEST_F(ConsoleFloodWindowTest, TheReportStaysInItsPanel) {
    ASSERT_EQ(run_->Result().exitCode, 0) << run_->Result().err;
    const ScreenshotImage shot = run_->Shot(0.6);
    EXPECT_GT(shot.Count({0.02f, 0.4f, 0.9f, 0.58f}, Light), 2000) << "error lines fill the panel";
    EXPECT_LT(shot.Count({0.f, 0.585f, 1.f, 0.625f}, Light), 20) << "none over the caption";
}

}  // namespace
