/*
 * Checks how the desktop game's command line is turned into options, without opening a window. One
 * test feeds a full, valid line to app::ParseDesktopOptions and reads back each value, then parses
 * an empty line for the defaults; the other feeds faulty lines and compares the whole error text.
 * The parser gives back an optional and fills a caller's string, so a refused line shows as an
 * empty optional plus one message.
 */
#include <gtest/gtest.h>

#include "apps/desktop/DesktopOptions.h"

namespace {

// Values land in two places: seed, data folder and safe area in the nested `session`, the window,
// timing and screenshot options in the result itself.
TEST(DesktopOptionsTest, SharedAndOwnOptionsAreRead) {
    std::string error;
    // The line has to be valid as a whole: --screenshot-at is refused without --screenshot-dir,
    // and --input may not be joined by --autoplay or --newcomer.
    const auto o = app::ParseDesktopOptions({"--dt",
                                             "0.02",
                                             "--seed",
                                             "9",
                                             "--window",
                                             "720x1280",
                                             "--screenshot-at",
                                             "3,0.5",
                                             "--screenshot-dir",
                                             "/tmp/s",
                                             "--quit-after",
                                             "4",
                                             "--input",
                                             "steer.txt",
                                             "--data",
                                             "/tmp/d",
                                             "--console",
                                             "--java-classpath",
                                             "a.jar:b.jar",
                                             "--world-scale",
                                             "0.5",
                                             "--safe-area",
                                             "141,0,102,0"},
                                            error);
    // An ASSERT, since the lines below dereference the optional and must not run when it is empty.
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_FLOAT_EQ(o->dt, 0.02f);
    EXPECT_EQ(o->session.seed, 9u);
    EXPECT_EQ(o->windowWidth, 720);
    EXPECT_EQ(o->windowHeight, 1280);
    EXPECT_EQ(o->screenshotAt, (std::vector<double>{0.5, 3.0})) << "sorted";
    EXPECT_DOUBLE_EQ(o->quitAfter, 4.0);
    EXPECT_EQ(o->inputFile, "steer.txt");
    EXPECT_EQ(o->session.dataDir, "/tmp/d");
    EXPECT_TRUE(o->console);
    EXPECT_EQ(o->javaClassPath, "a.jar:b.jar");
    EXPECT_FLOAT_EQ(o->worldScale, 0.5f);
    // The four numbers fill ScreenInsets in the order they are typed.
    EXPECT_EQ(o->session.safeArea, (engine::ScreenInsets{141, 0, 102, 0}));

    const auto defaults = app::ParseDesktopOptions({}, error);
    ASSERT_TRUE(defaults.has_value());
    // 0 can stand for "not given" because --dt itself accepts nothing below 0.0001.
    EXPECT_EQ(defaults->dt, 0.f) << "real frame times unless --dt is given";
    EXPECT_EQ(defaults->windowWidth, 540);
    EXPECT_EQ(defaults->windowHeight, 960);
    EXPECT_FALSE(defaults->console);
    EXPECT_EQ(defaults->javaClassPath, "") << "no Java bridge unless asked";
    EXPECT_FLOAT_EQ(defaults->worldScale, 1.f);
    EXPECT_EQ(defaults->session.safeArea, engine::ScreenInsets{});
    // The time is written with two decimals, so 1.5 becomes 1.50 in the name.
    EXPECT_EQ(app::ScreenshotPath("shots", 1.5), "shots/screenshot-1.50.png");
}

TEST(DesktopOptionsTest, BadArgumentsSayWhatWasExpected) {
    struct Case {
        std::vector<std::string> args;
        // The complete message, compared for equality: rewording one in the parser means changing
        // it here too.
        const char* error;
    };
    // Some rows fail on one value, others on a combination. In "1,soon" only the faulty item is
    // quoted, not the list; "--screen" is unknown although --screenshot-at begins with it.
    for (const Case& c : std::vector<Case>{
             {{"--dt", "2"}, "--dt expects a frame time in seconds from 0.0001 to 1, got '2'"},
             {{"--dt", "1e-9"},
              "--dt expects a frame time in seconds from 0.0001 to 1, got '1e-9'"},
             {{"--overlay", "/no/such/folder"}, "--overlay '/no/such/folder' does not exist"},
             {{"--watch", "--overlay", "/no/such/folder"},
              "--overlay '/no/such/folder' does not exist"},
             {{"--watch", "--content", "/no/such/content"},
              "--content '/no/such/content' does not exist"},
             {{"--window", "big"},
              "--window expects WIDTHxHEIGHT in pixels (like 1080x1920), got 'big'"},
             {{"--screenshot-at", "1,soon"},
              "--screenshot-at expects game times in seconds separated by commas, got 'soon'"},
             {{"--screenshot-at", "1"}, "--screenshot-at needs --screenshot-dir DIR"},
             {{"--quit-after", "0"},
              "--quit-after expects a number of game seconds above 0, got '0'"},
             {{"--screen", "1x1"}, "unknown option '--screen'"},
             {{"--seed"}, "--seed needs a value"},
             {{"--world-scale", "0.1"},
              "--world-scale expects a fraction of the resolution from 0.25 to 1, got '0.1'"},
             {{"--java-classpath"}, "--java-classpath needs a value"},
             {{"--autoplay", "--input", "s.txt"},
              "--autoplay, --newcomer and --input all want the pointer: choose one"},
         }) {
        // Fresh for each row, so a message left by the row before cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(app::ParseDesktopOptions(c.args, error).has_value());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
