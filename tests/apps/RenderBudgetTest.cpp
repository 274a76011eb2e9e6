// The page's drawing budget: the drawing buffer's cap, and the world's
// resolution stepping down only while fewer pixels make the frames faster.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "apps/common/RenderBudget.h"

namespace {

using app::RenderBudget;

TEST(RenderBudgetTest, TheDrawingBufferIsTheScreensPixelsUpToTheCapInTheSameShape) {
    struct Case {
        double width, height, ratio;
        long long maxPixels;
        RenderBudget::Size expected;
        float bufferScale = 1.f;
    };
    const long long cap = RenderBudget::kDefaultMaxPixels;
    for (const Case& c : {Case{360, 640, 3, cap, {1080, 1920}},  // under the cap
                          Case{412, 915, 3, cap, {1066, 2369}},  // 1236 x 2745 capped
                          Case{390, 844, 3, cap, {1080, 2338}},  // 1170 x 2532 capped
                          Case{412, 915, 3, 0, {1236, 2745}},    // no cap
                          Case{360, 640, 1.5, cap, {540, 960}},
                          Case{412.5, 915.25, 2, cap, {825, 1831}}, Case{0, 0, 3, cap, {1, 1}},
                          Case{360, 640, 3, cap, {720, 1280}, 2.f / 3.f},  // lowered by the budget
                          Case{412, 915, 3, cap, {853, 1895}, 0.8f}}) {
        const RenderBudget::Size size =
            RenderBudget::DrawingBuffer(c.width, c.height, c.ratio, c.maxPixels, c.bufferScale);
        EXPECT_TRUE(size == c.expected) << c.width << " x " << c.height << " at " << c.ratio << ": "
                                        << size.width << " x " << size.height;
        if (c.maxPixels > 0) {
            EXPECT_LE(static_cast<long long>(size.width) * size.height, c.maxPixels);
        }
    }
}

TEST(RenderBudgetTest, TheBufferGoesNoLowerThanTwoPixelsACssPixel) {
    EXPECT_FLOAT_EQ(RenderBudget::BufferFloor(360, 1080), 2.f / 3.f);
    EXPECT_FLOAT_EQ(RenderBudget::BufferFloor(412, 1066), 824.f / 1066.f);
    EXPECT_FLOAT_EQ(RenderBudget::BufferFloor(360, 540), 1.f) << "fewer than two already";
    EXPECT_FLOAT_EQ(RenderBudget::BufferFloor(0, 0), 1.f);
}

// Feeds frames whose time follows the world's scale until the budget has had
// `frames` of them; the scales it went through, in order.
std::vector<float> Feed(RenderBudget& budget, const std::function<double(float)>& frameTime,
                        int frames) {
    std::vector<float> scales{budget.WorldScale()};
    for (int i = 0; i < frames; ++i) {
        if (budget.FrameTook(frameTime(budget.WorldScale())))
            scales.push_back(budget.WorldScale());
    }
    return scales;
}

// A page whose frame costs 4 ms, plus 20 ms for the world's pixels and 20 ms for
// the drawing buffer's at the full resolution (the world's are a part of the
// buffer's): fewer world pixels are not enough, the buffer comes down too.
TEST(RenderBudgetTest, WhenTheWorldIsAsLowAsItGoesTheDrawingBufferComesDown) {
    RenderBudget budget;
    const float floor = RenderBudget::BufferFloor(360, 1080);
    budget.SetBufferFloor(floor);
    const auto frame = [&] {
        const double w = budget.WorldScale(), b = budget.BufferScale();
        return 0.004 + 0.020 * w * w * b * b + 0.020 * b * b;
    };
    for (int i = 0; i < 5000 && !budget.Steady(); ++i)
        budget.FrameTook(frame());
    EXPECT_TRUE(budget.Steady());
    EXPECT_EQ(budget.WorldScale(), RenderBudget::kMinScale) << "the world first";
    EXPECT_LT(budget.BufferScale(), 1.f);
    EXPECT_GE(budget.BufferScale(), floor);
    EXPECT_LE(frame(), RenderBudget::kSlowFrame);
    budget.SetBufferFloor(1.f);  // the phone turned to a screen of fewer pixels
    EXPECT_EQ(budget.BufferScale(), 1.f);
}

TEST(RenderBudgetTest, AWorldBoundByItsPixelsStepsDownUntilFramesAreFastAndStaysThere) {
    // 34 ms a frame at the full resolution, of which 30 ms go with the pixels.
    const auto fillBound = [](float scale) { return 0.004 + 0.030 * scale * scale; };
    RenderBudget budget;
    const std::vector<float> scales = Feed(budget, fillBound, 2000);
    ASSERT_GE(scales.size(), 2u);
    for (std::size_t i = 1; i < scales.size(); ++i)
        EXPECT_LT(scales[i], scales[i - 1]) << "only down, step " << i;
    EXPECT_LE(fillBound(budget.WorldScale()), RenderBudget::kSlowFrame);
    EXPECT_GT(budget.WorldScale(), 0.6f) << "no lower than it takes";
    EXPECT_TRUE(budget.Adapting());
    EXPECT_TRUE(budget.Steady());
    EXPECT_EQ(budget.BufferScale(), 1.f) << "the world's pixels were enough";
    EXPECT_EQ(Feed(budget, fillBound, 2000).size(), 1u) << "steady once fast";

    // The same with every frame up to 40 % longer, and now and then a stall: a
    // busy device. It gets there all the same.
    unsigned noise = 12345;
    const auto busy = [&](float scale) {
        noise = noise * 1103515245u + 12345u;
        const double jitter = 1.0 + 0.4 * static_cast<double>((noise >> 16) % 1000) / 1000.0;
        return (noise >> 8) % 97 == 0 ? 0.2 : fillBound(scale) * jitter;
    };
    RenderBudget onABusyDevice;
    Feed(onABusyDevice, busy, 4000);
    EXPECT_LE(fillBound(onABusyDevice.WorldScale()) * 1.2, RenderBudget::kSlowFrame);
    EXPECT_GE(onABusyDevice.WorldScale(), RenderBudget::kMinScale);
}

TEST(RenderBudgetTest, FramesSlowForAnotherReasonKeepTheFullResolution) {
    for (const double interval : {1.0 / 30.0, 0.1}) {  // a 30 Hz display, a slow script
        RenderBudget budget;
        const std::vector<float> scales = Feed(
            budget, [&](float) { return interval; }, 5000);
        ASSERT_EQ(scales.size(), 1u + 2 * RenderBudget::kMaxFailedSteps) << interval;
        for (std::size_t i = 1; i < scales.size(); i += 2) {
            EXPECT_LT(scales[i], 1.f) << "a step is tried";
            EXPECT_EQ(scales[i + 1], 1.f) << "and taken back";
        }
        EXPECT_FALSE(budget.Adapting()) << "until it is given up";
        EXPECT_TRUE(budget.Steady());
    }
}

TEST(RenderBudgetTest, FastFramesPausesAndTheFloorLeaveTheScaleAlone) {
    RenderBudget fast;
    EXPECT_FALSE(fast.Steady()) << "not measured yet";
    EXPECT_EQ(Feed(
                  fast, [](float) { return 1.0 / 60.0; }, 1000)
                  .size(),
              1u);
    EXPECT_TRUE(fast.Steady());
    // Seconds-long gaps (a tab in the background) are not frames.
    EXPECT_EQ(Feed(
                  fast, [](float) { return 2.0; }, 1000)
                  .size(),
              1u);

    // Far too slow at any resolution, yet faster with fewer pixels: down to the floor.
    RenderBudget slow;
    Feed(
        slow, [](float scale) { return 0.2 * scale * scale; }, 5000);
    EXPECT_EQ(slow.WorldScale(), RenderBudget::kMinScale);

    RenderBudget fixed(0.75f);
    EXPECT_EQ(Feed(
                  fixed, [](float scale) { return 0.04 * scale * scale; }, 1000)
                  .size(),
              1u);
    EXPECT_EQ(fixed.WorldScale(), 0.75f);
    EXPECT_FALSE(fixed.Adapting());
    EXPECT_TRUE(fixed.Steady());
}

TEST(RenderBudgetTest, FramesJustAfterASettleAreNotMeasured) {
    RenderBudget budget;
    const auto slow = [](float) { return 0.04; };
    const int untilFirstStep = RenderBudget::kSettleFrames + RenderBudget::kWindowFrames;
    EXPECT_EQ(Feed(budget, slow, untilFirstStep - 1).size(), 1u);
    budget.Settle();  // the screen turned: the window so far does not count
    EXPECT_EQ(Feed(budget, slow, untilFirstStep - 1).size(), 1u);
    EXPECT_EQ(Feed(budget, slow, 1).size(), 2u);
}

}  // namespace
