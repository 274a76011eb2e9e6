/*
 * Feeds the simulator's argument parser and the input script parser literal arguments and script
 * text, inside the test process, and checks what they hand back. Both fail in the same way: an
 * empty optional, with one message left in the caller's error string. Refusals are compared with
 * the full message, so a reworded message, or another check speaking first, fails here. Script
 * text is passed in memory under the made-up file name in.txt; the cases about a path of the wrong
 * kind lean on the fixtures directory, whose location is fixed at compile time.
 */
#include <gtest/gtest.h>

#include "apps/common/InputScript.h"
#include "apps/headless/SimOptions.h"

namespace {

TEST(SimOptionsTest, ValuesAreParsedAndFramesFollowSecondsAndFrameTime) {
    std::string error;
    const auto o =
        app::ParseSimOptions({"--seconds", "2", "--dt", "0.02", "--screen", "720x1280", "--seed",
                              "7", "--dump-at", "0.5,1", "--dump", "d.jsonl", "--data", "/tmp/x",
                              "--cues", "c.jsonl", "--safe-area", "94,0,68,12"},
                             error);
    ASSERT_TRUE(o.has_value()) << error;
    // The frame count is derived, not given: 2 seconds at 0.02 s a frame make 2 / 0.02 = 100
    // frames.
    EXPECT_EQ(o->frames, 100);
    EXPECT_EQ(o->session.screenWidth, 720);
    EXPECT_EQ(o->session.screenHeight, 1280);
    // The numbers go in as top, right, bottom, left. All four differ, so no two sides can be
    // swapped without this comparison failing.
    EXPECT_EQ(o->session.safeArea, (engine::ScreenInsets{94, 0, 68, 12}));
    EXPECT_EQ(o->session.seed, 7u);
    // 0.5 and 1 have exact binary forms, so the parsed doubles can be compared for equality.
    EXPECT_EQ(o->dumpAt, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(o->session.dataDir, "/tmp/x");
    EXPECT_EQ(o->cuesFile, "c.jsonl");
    // A frame count given outright is taken as it stands, with neither seconds nor a frame time
    // beside it.
    EXPECT_EQ(app::ParseSimOptions({"--frames", "5"}, error)->frames, 5);
}

TEST(SimOptionsTest, ALevelCheckStartsFromFreshSavesAtItsFirstLevel) {
    std::string error;
    const auto o =
        app::ParseSimOptions({"--autoplay", "--levels", "2-5", "--data", "/tmp/x"}, error);
    ASSERT_TRUE(o.has_value()) << error;
    // The data folder is named on the command line and still comes back empty: a level check over
    // a range drops it, so progress saved by an earlier run cannot change which levels are played.
    EXPECT_EQ(o->session.dataDir, "") << "saves kept in memory";
    EXPECT_EQ(o->session.startLevel, 2);
    // A starting level inside the range overrides the range's own first level: 4 wins over the 2
    // of 2-5.
    EXPECT_EQ(app::ParseSimOptions({"--autoplay", "--levels", "2-5", "--from-level", "4"}, error)
                  ->session.startLevel,
              4);
    // A newcomer run takes a level range without the autoplay option, and it alone may ask for
    // several runs per level.
    const auto newcomer =
        app::ParseSimOptions({"--newcomer", "60", "--levels", "0-3", "--runs", "7"}, error);
    ASSERT_TRUE(newcomer.has_value()) << error;
    EXPECT_EQ(newcomer->newcomer, 60.f);
    EXPECT_EQ(newcomer->runs, 7);
    EXPECT_EQ(newcomer->session.startLevel, 0);
}

// Each row holds arguments that must be refused and the whole message expected. Several rows sit
// next to a limit: 0.00001 lies below the smallest frame time of 0.0001, and --from-level 4 lies
// one past the range 0-3. The frame limit is tested on the product of two options: 40000 s at
// 0.0001 s a frame would be 400 million frames, over the 100 million allowed, though each value is
// acceptable alone.
TEST(SimOptionsTest, BadArgumentsSayWhatWasExpected) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Naming the vector's element type lets the rows be plain nested braces, which a bare braced
    // list in a range-for could not deduce. The temporary vector lives until the loop ends, so the
    // reference to each row stays valid.
    for (const Case& c : std::vector<Case>{
             {{"--dt", "0"}, "--dt expects a frame time in seconds from 0.0001 to 1, got '0'"},
             {{"--dt", "0.00001"},
              "--dt expects a frame time in seconds from 0.0001 to 1, got '0.00001'"},
             {{"--seconds", "1e9"},
              "--seconds 1000000000 at a frame time of 0.016666668 s makes more than 100000000 "
              "frames"},
             {{"--seconds", "40000", "--dt", "0.0001"},
              "--seconds 40000 at a frame time of 0.0001 s makes more than 100000000 frames"},
             {{"--overlay", RUNNER_FIXTURES_DIR "/scripts/tap_menu.txt"},
              "--overlay '" RUNNER_FIXTURES_DIR "/scripts/tap_menu.txt' is not a folder"},
             {{"--content", "/no/such/content"}, "--content '/no/such/content' does not exist"},
             {{"--screen", "1080"},
              "--screen expects WIDTHxHEIGHT in pixels (like 1080x1920), got '1080'"},
             {{"--seconds"}, "--seconds needs a value"},
             {{"--safe-area", "141,0,102"},
              "--safe-area expects TOP,RIGHT,BOTTOM,LEFT in pixels (like 141,0,102,0), got "
              "'141,0,102'"},
             {{"--safe-area", "141,0,-2,0"},
              "--safe-area expects TOP,RIGHT,BOTTOM,LEFT in pixels (like 141,0,102,0), got "
              "'141,0,-2,0'"},
             {{"--safe-area", "1,2,3,4,5"},
              "--safe-area expects TOP,RIGHT,BOTTOM,LEFT in pixels (like 141,0,102,0), got "
              "'1,2,3,4,5'"},
             {{"--frames", "-3"},
              "--frames expects a whole number of frames from 0 to 100000000, got '-3'"},
             {{"--dump-at", "1"}, "--dump-at needs --dump FILE"},
             {{"--fly"}, "unknown option '--fly'"},
             {{"--levels", "0-3"}, "--levels, --report and --maps need --autoplay (or --newcomer)"},
             {{"--autoplay", "--report", "r.json"}, "--report and --maps need --levels A-B"},
             {{"--autoplay", "--levels", "5-2"},
              "--levels expects A-B with 0 <= A <= B (like 0-19), got '5-2'"},
             {{"--autoplay", "--levels", "0-3", "--from-level", "4"},
              "--from-level lies after the last level of --levels"},
             {{"--autoplay", "--input", "s.txt"},
              "--autoplay, --newcomer and --input all want the pointer: choose one"},
             {{"--autoplay", "--newcomer", "60"},
              "--autoplay, --newcomer and --input all want the pointer: choose one"},
             {{"--newcomer", "-5"},
              "--newcomer expects the size of the newcomer's moves in pixels, from 0 to 540, got "
              "'-5'"},
             {{"--newcomer", "60", "--levels", "0-3", "--maps", "m"},
              "--maps draws the built-in player's path: it goes with --autoplay, not --newcomer"},
             {{"--newcomer", "60", "--runs", "5"},
              "--runs counts a newcomer's runs per level: it needs --newcomer and --levels"},
             {{"--autoplay", "--levels", "0-3", "--runs", "5"},
              "--runs counts a newcomer's runs per level: it needs --newcomer and --levels"},
             {{"--newcomer", "60", "--levels", "0-3", "--runs", "0"},
              "--runs expects a number of runs from 1 to 100000, got '0'"},
             {{"--analytics-url", "ftp://collector/v1/events"},
              "--analytics-url expects an http:// or https:// address, got "
              "'ftp://collector/v1/events'"},
             {{"--analytics-url", "http:///v1/events"},
              "--analytics-url expects an http:// or https:// address, got 'http:///v1/events'"},
         }) {
        // A new string for each row, so a message left by one row cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(app::ParseSimOptions(c.args, error).has_value());
        // The expected text is a C string, but comparing it with a std::string compares
        // characters, not pointers.
        EXPECT_EQ(error, c.error);
    }
}

// The lines are written out of order, at 1.5, 0.5, 1.0 and 2 seconds, and must come back as down,
// move, up, tap.
TEST(InputScriptTest, CommandsParseWithCommentsAndSortByTime) {
    std::string error;
    const auto script = app::ParseInputScript("in.txt",
                                              "# steering\n"
                                              "1.5 up 10 20\n"
                                              "\n"
                                              "0.5 down 540 300   # press\n"
                                              "1.0 move 600.5 300\n"
                                              "2 tap 1 1\n",
                                              error);
    ASSERT_TRUE(script.has_value()) << error;
    // Six lines give four commands: the comment line and the blank one add none.
    ASSERT_EQ(script->commands.size(), 4u);
    EXPECT_EQ(script->commands[0].verb, app::ScriptVerb::Down);
    EXPECT_EQ(script->commands[0].line, 4);
    EXPECT_FLOAT_EQ(script->commands[1].position.x, 600.5f);
    EXPECT_EQ(script->commands[3].verb, app::ScriptVerb::Tap);
}

// A click's target runs to the end of the line, so it may hold spaces, while a text command's
// target ends at the first space and what follows is the text to type.
TEST(InputScriptTest, ClickAndTextTakeTheirTargetsAndTheRestOfTheLine) {
    std::string error;
    const auto script = app::ParseInputScript("in.txt",
                                              "2.0 click Window_Gameplay.debugWinLevel\n"
                                              "2.5 click Canvas/Main Menu/Play  \n"
                                              "3 text VibrationTest.timingsField  100 50 100 \n"
                                              "4 text VibrationTest.timingsField\n",
                                              error);
    ASSERT_TRUE(script.has_value()) << error;
    ASSERT_EQ(script->commands.size(), 4u);
    EXPECT_EQ(script->commands[0].verb, app::ScriptVerb::Click);
    EXPECT_EQ(script->commands[0].target, "Window_Gameplay.debugWinLevel");
    // The space inside the path is kept and the two at the end of the line are dropped.
    EXPECT_EQ(script->commands[1].target, "Canvas/Main Menu/Play");
    EXPECT_EQ(script->commands[2].verb, app::ScriptVerb::Text);
    EXPECT_EQ(script->commands[2].target, "VibrationTest.timingsField");
    // Spaces around the text are trimmed, both the extra one after the target and the one at the
    // end; those between the numbers stay.
    EXPECT_EQ(script->commands[2].text, "100 50 100");
    EXPECT_EQ(script->commands[3].text, "") << "an edit may end with no text";
}

TEST(InputScriptTest, AMalformedLineIsNamedByFileAndNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each row spells out its type because the loop runs over a bare braced list, whose element
    // type has to be deduced.
    for (const Case c : {
             Case{"0 down 1 1\nsoon down 1 1\n",
                  "in.txt:2: expected a time in seconds first, found 'soon'"},
             Case{
                 "0 press 1 1\n",
                 "in.txt:1: unknown command 'press' (expected down, move, up, tap, click or text)"},
             Case{"\n\n1 move 5\n",
                  "in.txt:3: expected 'T move X Y' with X and Y in screen pixels"},
             Case{"1\n", "in.txt:1: expected a command after the time"},
             Case{"1 click   # nothing to click\n",
                  "in.txt:1: expected 'T click TYPE.FIELD' or 'T click PATH'"},
             Case{"1 text Canvas/Field hello\n", "in.txt:1: expected 'T text TYPE.FIELD STRING'"},
             Case{"0 down 540 300\n1 move 3e9 300\n",
                  "in.txt:2: expected X and Y from -65536 to 65536 screen pixels, found 3e+09 300"},
             Case{
                 "1 tap 100 -70000\n",
                 "in.txt:1: expected X and Y from -65536 to 65536 screen pixels, found 100 -70000"},
         }) {
        std::string error;
        // The script's text is added to a failure, since the rows share one loop and the line
        // alone would not tell which was accepted.
        EXPECT_FALSE(app::ParseInputScript("in.txt", c.text, error).has_value()) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// The path exists, so this is a different refusal from a missing file, and it names the path
// without a line number because no line was read.
TEST(InputScriptTest, AFolderGivenAsTheScriptIsRefused) {
    std::string error;
    // The player is handed over through this optional, while the return value alone tells whether
    // loading succeeded.
    std::optional<app::ScriptPlayer> player;
    EXPECT_FALSE(app::LoadScriptPlayer(RUNNER_FIXTURES_DIR "/scripts", player, error));
    EXPECT_EQ(error, "the input script '" RUNNER_FIXTURES_DIR "/scripts' is a folder, not a file");
}

}  // namespace
