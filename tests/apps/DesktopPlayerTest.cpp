// runner as a user starts it, where no window can be opened.
#include <gtest/gtest.h>

#include "tests/support/Process.h"

namespace {

using testing_support::RunProcess;
using testing_support::TempDir;

TEST(DesktopPlayerTest, WithoutADisplayItSaysSoAndExitsWithItsOwnStatus) {
    TempDir data;
    // Removing both variables leaves neither an X11 nor a Wayland display to find, even on a
    // machine that has one. Status 3 keeps this case apart from bad arguments, which give 2.
    const auto r = RunProcess("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(RUNNER_DESKTOP) +
                              " --data " + data.Path() + " --quit-after 1");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("runner: no display is available"), std::string::npos) << r.err;
}

TEST(DesktopPlayerTest, BadArgumentsStopBeforeAnyWindowWithTheUsage) {
    // A lone "10" has no height, so parsing stops there.
    const auto r = RunProcess(std::string(RUNNER_DESKTOP) + " --window 10");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("runner: --window expects WIDTHxHEIGHT"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: runner [options]"), std::string::npos) << r.err;
    // The option is well formed but its file can't be read; that too exits with 2, not with the
    // status for a lacking display.
    const auto script = RunProcess(std::string(RUNNER_DESKTOP) + " --input /nonexistent/steer.txt");
    EXPECT_EQ(script.exitCode, 2);
    EXPECT_NE(script.err.find("cannot read the input script '/nonexistent/steer.txt'"),
              std::string::npos)
        << script.err;
}

}  // namespace
