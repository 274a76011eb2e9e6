// Replays: a session recorded by the simulator plays again to the same scene,
// level events, log and analytics lines, frame for frame; so does a recording
// with a frame time of its own for every frame and a screen resized on the way;
// the twenty shipped levels won by the built-in player replay to the same
// results; a replay whose content changed, or a broken replay file, is refused
// with the reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"
#include "apps/common/Replay.h"
#include "apps/common/SceneDump.h"
#include "apps/desktop/DesktopOptions.h"
#include "apps/headless/SimOptions.h"
#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "tests/support/Process.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

// The arguments are appended as they stand, without quoting, so each caller writes a command line
// that is already split by spaces.
std::string Sim(const std::string& args) {
    return std::string(RUNNER_SIM) + " " + args;
}

std::string Script(const char* name) {
    return std::string(RUNNER_FIXTURES_DIR) + "/scripts/" + name;
}

// The game's own log lines of a run (level cycle, errors), without the replay's warnings.
std::string GameLog(const std::string& out) {
    // Going line by line also evens out the end: a last line without its newline gets one here, so
    // two logs that differ only in that compare equal.
    std::istringstream lines(out);
    std::string log;
    for (std::string line; std::getline(lines, line);) {
        // The word is looked for anywhere in the line, so a line that merely names replay.txt goes
        // too. Both logs pass through this same filter before they are compared, which keeps the
        // comparison even-handed.
        if (line.find("replay") == std::string::npos)
            log += line + "\n";
    }
    return log;
}

// Runs the simulator twice, once recording and once replaying, and compares the files the two runs
// leave behind. Both get the same dump times; the second gets no input, length or data folder, so
// what it plays has to come from replay.txt.
TEST(ReplayTest, AScriptedSessionReplaysToTheSameScenesEventsAndLog) {
    TempDir dir;
    // The last time lies just inside the 112 seconds of the recording, so the comparison reaches
    // nearly to its end and a drift that builds up slowly would show there.
    const std::string dumps = " --dump-at 0.6,5,31.5,60,111.9 --dump ";
    const auto recorded = RunProcess(
        Sim("--data " + dir.File("data") + " --seconds 112 --input " +
            Script("first_levels_steer_win.txt") + " --record " + dir.File("replay.txt") +
            " --events " + dir.File("recorded.jsonl") + dumps + dir.File("recorded-dump.jsonl")));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const auto replayed =
        RunProcess(Sim("--replay " + dir.File("replay.txt") + " --events " +
                       dir.File("replayed.jsonl") + dumps + dir.File("replayed-dump.jsonl")));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;

    const std::string scenes = dir.Read("recorded-dump.jsonl");
    // One line is written per dump time. The count makes sure there are five scenes to compare,
    // since two empty files would be equal as well.
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), '\n'), 5);
    EXPECT_EQ(dir.Read("replayed-dump.jsonl"), scenes);
    EXPECT_EQ(dir.Read("replayed.jsonl"), dir.Read("recorded.jsonl"));
    // Shows that the session got as far as winning Level_2. Without this, two runs stuck in the
    // same place would pass the comparisons.
    EXPECT_NE(dir.Read("recorded.jsonl").find("\"Complete\",\"progression\":\"Level_2\""),
              std::string::npos);
    EXPECT_EQ(GameLog(replayed.out), GameLog(recorded.out));
    // The replay never touched the recording's saves.
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/save.db")));
    // It is a pointer script as it stands.
    const auto asScript = RunProcess(
        Sim("--data " + dir.File("data2") + " --seconds 2 --input " + dir.File("replay.txt")));
    // Only the exit code matters here: the header and frame lines start with '#', and a script
    // reader has to pass over them to reach the pointer commands.
    EXPECT_EQ(asScript.exitCode, 0) << asScript.err;
}

// The debug buttons a session with --dev clicked are there when it is replayed.
TEST(ReplayTest, ASessionWithTheDeveloperControlsReplaysWithThem) {
    // The second command line has no --dev, and ReplayOptionsTest shows that it could not be given
    // next to --replay. The controls therefore have to be switched on by the file itself.
    TempDir dir;
    const auto recorded =
        RunProcess(Sim("--dev --data " + dir.File("data") + " --seconds 11 --input " +
                       Script("win_lose_retry.txt") + " --record " + dir.File("replay.txt") +
                       " --events " + dir.File("recorded.jsonl")));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    // The newlines on both sides make this match a whole line of the file and not a part of a
    // longer one.
    EXPECT_NE(dir.Read("replay.txt").find("\n# dev on\n"), std::string::npos);
    const auto replayed = RunProcess(
        Sim("--replay " + dir.File("replay.txt") + " --events " + dir.File("replayed.jsonl")));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(dir.Read("replayed.jsonl"), dir.Read("recorded.jsonl"));
    // Proves that the script reached a lost level, so that the equal event files above cover more
    // than a start.
    EXPECT_NE(dir.Read("recorded.jsonl").find("\"Fail\",\"progression\":\"Level_1\""),
              std::string::npos);
}

// The longest run of this file: one recording has to carry twenty levels without drifting. The
// replay is not told to autoplay, so the same wins have to come out of the recorded session.
TEST(ReplayTest, TheTwentyLevelsTheAutoplayerWinsReplayToTheSameResults) {
    TempDir dir;
    // A thousand seconds leave 50 seconds a level on average, everything between the levels
    // included. Longer levels would need a larger number here, or the last ones are reported as
    // not won.
    const auto recorded =
        RunProcess(Sim("--data " + dir.File("data") + " --autoplay --seconds 1000 --record " +
                       dir.File("replay.txt") + " --events " + dir.File("recorded.jsonl")));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    const std::string events = dir.Read("recorded.jsonl");
    // The names count from zero, Level_0 to Level_19. The closing quote in the searched text keeps
    // Level_1 from matching Level_10 and its neighbours.
    for (int level = 0; level < 20; ++level) {
        EXPECT_NE(events.find(fmt::format("\"Complete\",\"progression\":\"Level_{}\"", level)),
                  std::string::npos)
            << "level " << level << " is not won:\n"
            << events;
    }
    // A level lost and then won on a retry would still pass the loop above, so a single failure
    // anywhere is ruled out separately.
    EXPECT_EQ(events.find("Fail"), std::string::npos) << events;
    const auto replayed = RunProcess(
        Sim("--replay " + dir.File("replay.txt") + " --events " + dir.File("replayed.jsonl")));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(dir.Read("replayed.jsonl"), events);
    EXPECT_EQ(GameLog(replayed.out), GameLog(recorded.out));
}

// Plays the shipped game in this process with a frame time of its own for each
// frame and the screen resized halfway, recording it, and notes the scene after
// some frames; the simulator then replays the recording and must describe the
// same scenes at those times.
TEST(ReplayTest, EachFramesOwnTimeAndAResizeReplayFrameForFrame) {
    // The times and scenes noted in the block below outlive it; the session itself ends with the
    // block, before the simulator is started on the recording.
    TempDir dir;
    std::vector<double> dumpTimes;
    std::string dumps;
    {
        app::GameSession session;
        app::SessionOptions options;
        options.contentDir = RUNNER_CONTENT_DIR;
        options.screenWidth = 720;
        options.screenHeight = 1280;
        // The insets are in the order top, right, bottom, left: 60 pixels at the top and 40 at the
        // bottom, as the header line checked further down spells them.
        options.safeArea = {60, 0, 40, 0};
        options.seed = 7;
        options.startLevel = 2;
        std::vector<std::string> errors;
        // The message is evaluated only when the check fails, so the empty error list of a good
        // start is not touched.
        ASSERT_TRUE(session.Start(options, errors)) << errors.front();
        // The header is taken from the started session, so Start has to come first. The frame time
        // of 0 stands for frames that each have their own, which the file shows as '# frame-time
        // variable'.
        app::ReplayRecorder recorder(app::HeaderOf(session, 0.f));
        std::string error;
        auto script = app::ParseInputScript("steer",
                                            "0.4 tap 360 640\n1.0 down 360 500\n3.0 move 100 500\n"
                                            "6.5 move 620 520\n9.0 move 360 500\n",
                                            error);
        ASSERT_TRUE(script) << error;
        app::ScriptPlayer player(std::move(*script));
        // Five unequal times that add up to 0.094 s. Repeated over 700 frames they make 13.16 s,
        // and the resize at frame 350 comes after 6.58 s, just past the script's move at 6.5 s.
        const float times[] = {0.0131f, 0.0167f, 0.0211f, 0.0098f, 0.0333f};
        for (int frame = 0; frame < 700; ++frame) {
            if (frame == 350)
                engine::Screen::SetSize(540, 960);
            if (frame == 420)
                engine::Screen::SetSafeInsets({});
            const float dt = times[frame % 5];
            // The time at which this frame will end. The script and the recorder are given the
            // same value, so a command is recorded against the frame that received it.
            const double frameTime = session.GetRuntime().Now() + dt;
            ASSERT_TRUE(player.QueueDue(frameTime, session.GetScene(), error)) << error;
            if (frame == 500)  // a move that lands between the script's commands
                engine::Input::Queue({engine::PointerEventKind::Move, {123.456f, 501.25f}});
            // The order matters: the resize, the new insets and the pointer events of this frame
            // are in place before the recorder is called, and the session has not yet run the
            // frame. Called after Frame, it would come too late to note them for this one.
            recorder.BeforeFrame(frameTime, dt);
            session.Frame(dt);
            // Picks frames 0, 137, 274, 411, 548 and 685: three before the resize, one between the
            // resize and the change of insets, and two after both.
            if (frame % 137 == 0) {
                // Read after Frame, so it is the time at the end of the frame, the same one that
                // goes into the scene's description.
                dumpTimes.push_back(session.GetRuntime().Now());
                dumps += app::DumpScene(session.GetScene(), session.GetRuntime().Now()) + "\n";
            }
        }
        // Written while the recorder is still alive, as both it and the session end with this
        // block.
        dir.Write("replay.txt", recorder.Text());
    }
    const std::string replay = dir.Read("replay.txt");
    EXPECT_NE(replay.find("# frame-time variable"), std::string::npos);
    EXPECT_NE(replay.find("# resize 540x960"), std::string::npos);
    EXPECT_NE(replay.find("# screen 720x1280\n# safe-area 60,0,40,0\n"), std::string::npos);
    std::string error;
    const auto parsed = app::ParseReplay("replay.txt", replay, error);
    ASSERT_TRUE(parsed) << error;
    // With empty options passed in, the insets can only come from the replay's header.
    EXPECT_EQ(app::ReplayPlayer(*parsed).SessionFor({}).safeArea,
              (engine::ScreenInsets{60, 0, 40, 0}));
    // The screen the session started with is in the header and not in this list, so only the two
    // changes on the way count.
    ASSERT_EQ(parsed->screens.size(), 2u);
    EXPECT_EQ(parsed->screens[1].frame, 420u) << "the insets change before the frame they came in";
    EXPECT_EQ(parsed->screens[1].safeArea, engine::ScreenInsets{});
    EXPECT_NE(replay.find("# level 2"), std::string::npos);
    // Fractions of a pixel have to survive the trip through text, or the replayed pointer would
    // land beside the recorded one.
    EXPECT_NE(replay.find("move 123.456 501.25"), std::string::npos);
    std::string at;
    // fmt prints the shortest decimal that reads back as the same double, so the simulator is
    // asked for exactly the times noted above. A fixed number of digits could fall on the wrong
    // side of a frame's end and describe its neighbour.
    for (double t : dumpTimes)
        at += (at.empty() ? "" : ",") + fmt::format("{}", t);
    const auto replayed = RunProcess(Sim("--replay " + dir.File("replay.txt") + " --dump-at " + at +
                                         " --dump " + dir.File("dump.jsonl")));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    // One comparison covers all six scenes, in order; each was noted with a newline after it to
    // match the file's lines.
    EXPECT_EQ(dir.Read("dump.jsonl"), dumps);
}

TEST(ReplayTest, AReplayOfOtherContentIsRefusedWithTheReason) {
    TempDir dir;
    auto run = RunProcess(Sim("--data " + dir.File("data") + " --seconds 3 --input " +
                              Script("tap_menu.txt") + " --record " + dir.File("replay.txt")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // An overlay whose first level differs by one byte (a newline at its end).
    std::filesystem::create_directories(dir.File("overlay/levels"));
    // The added newline leaves the JSON's meaning unchanged, so the refusal shows that the content
    // is compared by its bytes and not by what it says.
    std::ifstream level(std::string(RUNNER_CONTENT_DIR) + "/levels/Level_0.json");
    std::stringstream text;
    text << level.rdbuf();
    dir.Write("overlay/levels/Level_0.json", text.str() + "\n");
    run = RunProcess(Sim("--overlay " + dir.File("overlay") + " --replay " +
                         dir.File("replay.txt") + " --events " + dir.File("events.jsonl")));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("replay.txt: the replay was recorded with content"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("would not play the same"), std::string::npos) << run.err;
    EXPECT_EQ(dir.Read("events.jsonl"), "");  // nothing played
    // The same replay plays on the content it was made with.
    run = RunProcess(Sim("--replay " + dir.File("replay.txt")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(ReplayTest, ARecordingCutShortStillPlaysWhatItHas) {
    TempDir dir;
    auto run = RunProcess(Sim("--data " + dir.File("data") + " --seconds 3 --input " +
                              Script("tap_menu.txt") + " --record " + dir.File("replay.txt")));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string replay = dir.Read("replay.txt");
    // Cuts from the last '# end' to the end of the text. If the recorder wrote no such line, erase
    // would throw and fail the test here.
    replay.erase(replay.rfind("# end"));
    dir.Write("cut.txt", replay);
    // At 1/60 s a frame, 2.99 falls between the frames ending at 2.983 and 3, and the dump
    // describes the later one. Finding time 3 below means that the recording played to its last
    // frame.
    run = RunProcess(Sim("--replay " + dir.File("cut.txt") + " --dump-at 2.99 --dump " +
                         dir.File("dump.jsonl")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The missing end is a warning and not an error, and may be printed to either stream, so both
    // are searched.
    EXPECT_NE((run.out + run.err).find("cut.txt: the replay has no end line"), std::string::npos)
        << run.out << run.err;
    EXPECT_NE(dir.Read("dump.jsonl").find("\"time\":3"), std::string::npos);
}

TEST(ReplayFileTest, BrokenReplaysAreNamedByFileLineAndWhatWasExpected) {
    const std::string header =
        "# replay 1\n# seed 1\n# level 0\n# save none\n# screen 1080x1920\n"
        "# content 0123abcd\n# frame-time 0.016666668\n";
    // The error is a piece that has to occur in the message, not the whole of it.
    struct Case {
        std::string text;
        std::string error;
    };
    // Several cases sit just past a limit. 60 and 99999941 frames make 100000001, one more than
    // allowed; 65 brackets are one level too deep. 18446744073709551615 is the largest 64-bit
    // count, so it reads as a number and fails on the frame limit, while the next one up is no
    // longer a readable count and fails as a frame time. A header line that is absent is named
    // without a line number.
    const Case cases[] = {
        {"0.5 tap 1 2\n", "r.txt:1: not a replay"},
        {"# replay 2\n", "r.txt:1: replay format 2 (this program plays format 1)"},
        {"# replay 1\n# seed 1\n# save none\n# screen 1080x1920\n", "no '# content' line"},
        {"# replay 1\n# seed 1\n# content 0123abcd\n# screen 1080x1920\n", "no '# save' line"},
        {header + "# frames 0.016*2 0.02*0\n", "r.txt:8: expected frame times"},
        {header + "# frames 0.016 -0.01\n", "r.txt:8: expected frame times"},
        {header + "# frames 0.016 2.5\n", "r.txt:8: expected frame times"},
        {header + "# frames 0.016*3\n# end 4 0.048\n", "r.txt:9: the end line counts 4 frames"},
        {header + "# resize 540\n", "r.txt:8: 'resize' expects WIDTHxHEIGHT"},
        {header + "# safe-area 141,0,102\n", "r.txt:8: 'safe-area' expects TOP,RIGHT,BOTTOM,LEFT"},
        {"# replay 1\n# seed -1\n", "r.txt:2: 'seed' expects a whole number"},
        {"# replay 1\n# save {\"level\":\n", "r.txt:2: 'save' expects the saved record"},
        {"# replay 1\n# content 12345\n", "r.txt:2: 'content' expects the content fingerprint"},
        {header + "# dev yes\n", "r.txt:8: 'dev' expects on or off"},
        {header + "0.1 down 1\n", "r.txt:8: expected 'T down X Y'"},
        // What the players refuse on their command line and in scripts.
        {header + "0.1 down 70000 5\n",
         "r.txt:8: expected X and Y from -65536 to 65536 screen pixels, found 70000 5"},
        {"# replay 1\n# frame-time 0.00001\n",
         "r.txt:2: 'frame-time' expects a frame time in seconds from 0.0001 to 1, or 'variable'"},
        {header + "# frames 0.016*60\n# frames 0.016*99999941\n",
         "r.txt:9: the replay holds more than 100000000 frames"},
        {header + "# frames 0.016*18446744073709551615\n",
         "r.txt:8: the replay holds more than 100000000 frames"},
        {header + "# frames 0.016*18446744073709551616\n", "r.txt:8: expected frame times"},
        // Records as the game reads them: nested at most 64 deep, no key twice.
        {"# replay 1\n# save " + std::string(65, '[') + std::string(65, ']') + "\n",
         "r.txt:2: 'save' expects the saved record as a JSON object, or none (values nest "
         "deeper than 64 levels at line 1)"},
        {"# replay 1\n# save {\"level\": 1, \"level\": 2}\n",
         "r.txt:2: 'save' expects the saved record as a JSON object, or none (duplicate key "
         "\"level\""},
        {"# replay 1\n# save [1]\n", "or none (found an array of 1)"},
        // Lines are bounded before anything is made of them.
        {"# replay 1\n# save " + std::string(100000, '[') + "\n",
         "r.txt:2: the line is longer than 4096 bytes"},
        {header + "# " + std::string(5000, 'x') + "\n", "r.txt:8: the line is longer than 4096"},
        {header + "0.5 tap 1 2" + std::string(5000, ' ') + "\n", "r.txt:8: the line is longer"},
        {"", "r.txt:1: not a replay"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(app::ParseReplay("r.txt", c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n -> " << error;
    }
    std::string error;
    // The good counterpart of the table: one file with each kind of line, among them a plain
    // comment that has to be passed over. Its frames add up to the end line: 0.0131 + 3 x 0.02 +
    // 0.0098 = 0.0829 s.
    const auto replay = app::ParseReplay(
        "r.txt",
        header +
            "# save {\"level\": 4, \"money\": 10}\n# safe-area 141,0,102,0\n0.5 down 1.5 2\n"
            "# frames 0.0131 0.02*3\n# resize 540x960\n# a comment\n# frames 0.0098\n"
            "# safe-area 0,0,0,0\n# end 5 0.0829\n",
        error);
    ASSERT_TRUE(replay) << error;
    EXPECT_TRUE(replay->whole);
    // The record comes back without the spaces it was written with, so it is compared in its
    // compact form.
    EXPECT_EQ(replay->header.save, std::optional<std::string>(R"({"level":4,"money":10})"));
    EXPECT_EQ(replay->frames,
              (std::vector<app::ReplayFrameRun>{{0.0131f, 1}, {0.02f, 3}, {0.0098f, 1}}));
    EXPECT_EQ(replay->frameCount, 5u);
    // A safe-area line ahead of the first frames belongs to the start of the session; the later
    // one, after frames, becomes a change of screen instead.
    EXPECT_EQ(replay->header.safeArea, (engine::ScreenInsets{141, 0, 102, 0}));
    ASSERT_EQ(replay->screens.size(), 2u);
    // A change takes the number of frames listed before it. The resize follows 1 + 3 frames, so it
    // applies to frame 4 counted from zero, the fifth.
    EXPECT_EQ(replay->screens[0].frame, 4u);
    EXPECT_EQ(replay->screens[0].width, 540);
    // This change comes after all five frames, so its number equals the frame count: it is kept
    // although no frame follows it.
    EXPECT_EQ(replay->screens[1].frame, 5u);
    EXPECT_EQ(replay->screens[1].safeArea, engine::ScreenInsets{});
    ASSERT_EQ(replay->script.commands.size(), 1u);
    EXPECT_EQ(replay->script.commands[0].position.x, 1.5f);
}

TEST(ReplayFileTest, AReplayStartingWithAByteOrderMarkOrClaimingTheLongestRunIsRead) {
    // The text starts with the UTF-8 byte order mark and ends its lines with a carriage return and
    // a newline, as editors on Windows may save it.
    const std::string text =
        "\xEF\xBB\xBF# replay 1\r\n# seed 1\r\n# level 0\r\n# save none\r\n# screen 1080x1920\r\n"
        "# content 0123abcd\r\n# frame-time variable\r\n0.5 tap 10 20\r\n"
        "# frames 0.016666668*99999998 0.016666668 0.02\r\n# end 100000000 0.5\r\n";
    std::string error;
    const auto replay = app::ParseReplay("r.txt", text, error);
    ASSERT_TRUE(replay) << error;
    // The single frame equal to the run before it is added to it, 99999998 + 1, and the frame of
    // 0.02 s brings the total to 100000000, exactly the most a replay may hold. Stored as runs,
    // this takes two entries and not a hundred million.
    EXPECT_EQ(replay->frames,
              (std::vector<app::ReplayFrameRun>{{0.016666668f, 99999999}, {0.02f, 1}}))
        << "runs stay runs, equal neighbours joined";
    EXPECT_EQ(replay->frameCount, 100000000u);
    EXPECT_TRUE(replay->whole);
    ASSERT_EQ(replay->script.commands.size(), 1u);
    // Lines count from 1, and a carriage return with its newline ends one line, not two.
    EXPECT_EQ(replay->script.commands[0].line, 8);

    // The mark stands in a literal of its own because a hexadecimal escape takes in every hex
    // digit that follows: joined to the text, the 0 of 0.5 would become part of \xBF.
    const auto script = app::ParseInputScript("s.txt",
                                              "\xEF\xBB\xBF"
                                              "0.5 tap 1 2\n",
                                              error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->commands.size(), 1u);
}

TEST(ReplayFileTest, AFolderGivenAsTheReplayIsRefused) {
    std::string error;
    EXPECT_FALSE(app::LoadReplay(RUNNER_FIXTURES_DIR "/scripts", error));
    // Compared whole, so the message has to give the path just as it was passed in.
    EXPECT_EQ(error, "the replay '" RUNNER_FIXTURES_DIR "/scripts' is a folder, not a file");
}

TEST(ReplayOptionsTest, AReplayTakesNoInputStartOrLengthOfItsOwnAndNoReloads) {
    // Each entry is valid text for a command line and is split into words below, so '--autoplay
    // --levels 0-1' arrives as three arguments after the replay's two.
    for (const char* clash : {"--autoplay", "--input x.txt", "--record y.txt", "--from-level 3",
                              "--dt 0.02", "--seconds 5", "--frames 10", "--autoplay --levels 0-1",
                              "--dev", "--safe-area 94,0,68,0"}) {
        std::istringstream words(std::string("--replay r.txt ") + clash);
        std::vector<std::string> args;
        for (std::string w; words >> w;)
            args.push_back(w);
        std::string error;
        EXPECT_FALSE(app::ParseSimOptions(args, error)) << clash;
        // The message has to name --replay, which tells a refusal of the combination from one of
        // the single option.
        EXPECT_NE(error.find("--replay"), std::string::npos) << clash << ": " << error;
    }
    for (const char* watch : {"--record", "--replay"}) {
        std::string error;
        EXPECT_FALSE(app::ParseDesktopOptions({"--watch", watch, "r.txt"}, error)) << watch;
        EXPECT_NE(error.find("--watch reloads the scene"), std::string::npos) << error;
    }
    std::string error;
    // Shows that --watch is accepted together with another option, so the refusals above come from
    // recording and replaying.
    EXPECT_TRUE(app::ParseDesktopOptions({"--watch", "--autoplay"}, error)) << error;
}

}  // namespace
