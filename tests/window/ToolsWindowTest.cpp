// The tools in the window: a session recorded with each frame's real time
// replays in a window of another size and in the simulator to the same level
// events; with --watch, a level file broken while the game runs is shown on the
// screen and not applied, and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/Process.h"
#include "tests/window/ScreenshotImage.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;
using window_test::Region;
using window_test::Rgb;
using window_test::ScreenshotImage;

// `before` is shell text placed ahead of the whole command, so it has to end with its own
// separator, such as the "&" used below. The -a option lets xvfb-run pick a free display number,
// so runs at the same time do not collide.
ProcessResult Runner(const std::string& args, const std::string& before = "") {
    return RunProcess(before + std::string(XVFB_RUN) + " -a -s \"-screen 0 1080x1920x24\" env " +
                      "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + RUNNER_DESKTOP + " " +
                      args);
}

TEST(ReplayWindowTest, ASessionWithRealFrameTimesReplaysInAnotherWindowAndInTheSimulator) {
    TempDir dir;
    // A tap, then a drag from x 270 to x 120 held until 2.0, then the win button at 2.4, which
    // leaves time before the run quits at 3.
    dir.Write("play.txt",
              "0.5 tap 270 480\n1.0 down 270 300\n1.4 move 120 300\n2.0 up 120 300\n"
              "2.4 click Window_Gameplay.debugWinLevel\n");
    // No --dt is given here, unlike in the watch test, so the frames have uneven lengths and the
    // recording has to carry them.
    auto run = Runner("--dev --data " + dir.File("data") + " --input " + dir.File("play.txt") +
                      " --record " + dir.File("replay.txt") + " --events " +
                      dir.File("recorded.jsonl") + " --quit-after 3");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string replay = dir.Read("replay.txt");
    EXPECT_NE(replay.find("# frame-time variable"), std::string::npos);
    EXPECT_NE(replay.find("# screen 540x960"), std::string::npos);
    const std::string recorded = dir.Read("recorded.jsonl");
    // Makes sure the recorded log reaches the win; otherwise two logs that both stopped early
    // could still compare equal.
    ASSERT_NE(recorded.find("\"Complete\",\"progression\":\"Level_0\""), std::string::npos)
        << recorded;

    // 360x640 has the same 9:16 shape as the recorded 540x960, at two thirds of the size. No
    // --quit-after is passed, as the replay ends the run.
    run = Runner("--replay " + dir.File("replay.txt") + " --window 360x640 --events " +
                 dir.File("window.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("runner: the replay ended at"), std::string::npos) << run.out;
    EXPECT_EQ(dir.Read("window.jsonl"), recorded);

    // The simulator is started directly, without a virtual display.
    run = RunProcess(std::string(RUNNER_SIM) + " --replay " + dir.File("replay.txt") +
                     " --events " + dir.File("sim.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(dir.Read("sim.jsonl"), recorded);
}

TEST(WatchWindowTest, ALevelBrokenWhileTheGameRunsIsShownAndNotApplied) {
    TempDir dir;
    // The folder has to exist before the run, since the background cp does not create it.
    std::filesystem::create_directories(dir.File("overlay/levels"));
    std::ifstream level(std::string(RUNNER_CONTENT_DIR) + "/levels/Level_0.json");
    std::stringstream text;
    text << level.rdbuf();
    std::string broken = text.str();
    // The quoted key is 10 characters long, and only its first occurrence is changed. The text
    // stays well-formed JSON, so the refusal comes from the unknown key and not from a syntax
    // error. If the level had no such key, find would return npos and replace would throw.
    broken.replace(broken.find("\"position\""), 10, "\"positon\"");
    dir.Write("broken.json", broken);
    // The file goes into the overlay once the level has started.
    const std::string events = dir.File("events.jsonl");
    // The last argument runs in the background beside the game. It polls the event log until
    // "Start" appears, with grep's -s keeping quiet while the log does not exist yet, and only
    // then copies the broken level in.
    const auto run = Runner(
        "--data " + dir.File("data") + " --events " + events + " --watch --overlay " +
            dir.File("overlay") +
            " --dt 0.0333333 --quit-after 20 --screenshot-at 19.9 "
            "--screenshot-dir " +
            dir.File("shots") + " --input " + RUNNER_FIXTURES_DIR + "/scripts/tap_menu.txt",
        "(until grep -qs Start " + events + "; do sleep 0.05; done; cp " + dir.File("broken.json") +
            " " + dir.File("overlay/levels/Level_0.json") + ") & ");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("content not applied: levels/Level_0.json: object 'Level_0/Track': "
                           "field 'positon': unknown key"),
              std::string::npos)
        << run.out << run.err;
    EXPECT_NE(run.out.find("Lvl started 0"), std::string::npos);
    EXPECT_NE(dir.Read("events.jsonl").find("Fail"), std::string::npos) << "the level went on";
    ScreenshotImage shot;
    ASSERT_TRUE(shot.Load(dir.File("shots/screenshot-19.90.png")));
    const Region notice{0.f, 0.f, 1.f, 0.5f};
    // Accepting every pixel gives the region's size, so the threshold follows the window: 540 by
    // 480 gives 259200 pixels, of which more than 129600 must be dark.
    const int all = shot.Count(notice, [](Rgb) { return true; });
    const int dark = shot.Count(notice, [](Rgb c) { return c.r < 70 && c.g < 70 && c.b < 80; });
    // The upper limit on blue keeps white text out of the count, and the one on green keeps out
    // pure yellow.
    const int amber =
        shot.Count(notice, [](Rgb c) { return c.r > 200 && c.g > 140 && c.g < 220 && c.b < 130; });
    EXPECT_GT(dark, all / 2) << "the notice shades the upper half";
    EXPECT_GT(amber, 200) << "the errors are written in amber";
}

}  // namespace
