/*
 * Feeds one clock a series of readings, so the order of the rows matters: each result is measured
 * from the reading before it. A capped tick moves that reference too: 1005.05 gives 0.05 s,
 * counted from 1005.0.
 */
#include <gtest/gtest.h>

#include "apps/common/FrameClock.h"

namespace {

using app::FrameClock;

TEST(FrameClockTest, FrameTimesFollowTheClockWithinTheCap) {
    FrameClock clock;
    struct Tick {
        double now;
        float expected;
        const char* what;
    };
    for (const Tick& t : {
             Tick{1000.0, 1.f / 60.f, "the first frame is a 60 Hz frame"},
             Tick{1000.02, 0.02f, "then the time since the last tick"},
             Tick{1005.0, FrameClock::kLongestFrame, "a tab away for five seconds counts 0.1 s"},
             Tick{1005.05, 0.05f, "and the next frame is normal again"},
             Tick{1004.0, 0.f, "a clock stepping back gives no time"},
             Tick{1004.01, 0.01f, "and counts on from where it went"},
         }) {
        EXPECT_NEAR(clock.Tick(t.now), t.expected, 1e-5) << t.what;
    }
}

}  // namespace
