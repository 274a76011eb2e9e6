// runner in a real window on a virtual X display (xvfb-run): scripted frames
// with screenshots, checked for what shows without matching exact pixels.
#include <gtest/gtest.h>

#include <filesystem>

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

// The desktop test scene with the shipped font and animation controllers.
void MakeContent(const std::string& dir) {
    fs::copy(std::string(RUNNER_FIXTURES_DIR) + "/desktop", dir, fs::copy_options::recursive);
    for (const char* folder : {"fonts", "animation"})
        fs::copy(std::string(RUNNER_CONTENT_DIR) + "/" + folder, dir + "/" + folder,
                 fs::copy_options::recursive);
}

// Under the sanitizers the player is checked for memory errors but not for leaks:
// the GL driver is loaded and unloaded at run time and leaves allocations that
// cannot be told apart by name (our own code's leaks are checked by the other suites).
ProcessResult Play(const TempDir& dir, const std::string& args) {
    return RunProcess(std::string(XVFB_RUN) + " -a -s \"-screen 0 1080x1920x24\" env " +
                      "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + RUNNER_DESKTOP +
                      " --content " + dir.File("content") + " --data " + dir.File("data") +
                      " --dt 0.0333333 --screenshot-dir " + dir.File("shots") + " " + args);
}

bool Bright(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}
// The test character's shirt, lit or in shade.
bool Shirt(Rgb c) {
    return c.b > 150 && c.r < 90 && c.g > 60 && c.g < 170;
}

class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        MakeContent(dir_->File("content"));
        run_ = new ProcessResult(Play(*dir_, "--screenshot-at 0.5,1.5 --quit-after 1.6"));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete dir_;
    }
    static ScreenshotImage Shot(const std::string& name) {
        ScreenshotImage image;
        EXPECT_TRUE(image.Load(dir_->File("shots/" + name))) << name << "\n" << run_->err;
        return image;
    }

    static inline TempDir* dir_ = nullptr;
    static inline ProcessResult* run_ = nullptr;
};

TEST_F(WindowTest, ThePlayerRunsItsFramesAndQuitsOnTime) {
    EXPECT_EQ(run_->exitCode, 0) << run_->err;
    EXPECT_EQ(run_->err.find("runner:"), std::string::npos) << run_->err;
    EXPECT_TRUE(fs::exists(dir_->File("shots/screenshot-0.50.png")));
    EXPECT_TRUE(fs::exists(dir_->File("shots/screenshot-1.50.png")));
}

TEST_F(WindowTest, TheFrameIsDrawnAtTheWindowsSizeAndIsNotBlank) {
    const ScreenshotImage shot = Shot("screenshot-0.50.png");
    EXPECT_EQ(shot.Width(), 540);
    EXPECT_EQ(shot.Height(), 960);
    EXPECT_GT(shot.Colours({}), 200) << "a shaded scene, not a cleared screen";
    EXPECT_GT(shot.Colours({0.f, 0.f, 1.f, 0.3f}), 40) << "the track and walls ahead";
}

TEST_F(WindowTest, TheHudLabelHasTextPixels) {
    const ScreenshotImage shot = Shot("screenshot-0.50.png");
    // "LEVEL 1": white glyphs on the dark bar at the top, centred.
    const Region label{0.3f, 0.02f, 0.7f, 0.09f};
    const int white = shot.Count(label, Bright);
    EXPECT_GT(white, 400);
    EXPECT_LT(white, shot.Count(label, [](Rgb) { return true; }) / 2) << "glyphs, not a slab";
    EXPECT_LT(shot.Count({0.f, 0.02f, 0.2f, 0.09f}, Bright), 20)
        << "centred: the bar's left end is empty";
}

TEST_F(WindowTest, TheCharacterShowsNearTheLowerMiddle) {
    const ScreenshotImage shot = Shot("screenshot-0.50.png");
    EXPECT_GT(shot.Count({0.38f, 0.42f, 0.62f, 0.62f}, Shirt), 500);
    EXPECT_LT(shot.Count({0.f, 0.f, 0.3f, 0.4f}, Shirt), 50) << "and only there";
}

TEST_F(WindowTest, ParticlesAndAnimationChangeThePictureOverTime) {
    EXPECT_GT(Shot("screenshot-0.50.png").Differences(Shot("screenshot-1.50.png"), 24), 2000);
}

TEST_F(WindowTest, AWideWindowKeepsTheNineBySixteenPicture) {
    TempDir dir;
    MakeContent(dir.File("content"));
    const ProcessResult r = Play(dir, "--window 900x960 --screenshot-at 0.2 --quit-after 0.2");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ScreenshotImage shot;
    ASSERT_TRUE(shot.Load(dir.File("shots/screenshot-0.20.png")));
    EXPECT_EQ(shot.Width(), 540);
    EXPECT_EQ(shot.Height(), 960);
    EXPECT_GT(shot.Count({0.38f, 0.42f, 0.62f, 0.62f}, Shirt), 500)
        << "the same view, not stretched";
}

}  // namespace
