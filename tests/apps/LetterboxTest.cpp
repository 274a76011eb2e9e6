/*
 * Pins down the arithmetic that places a portrait picture in a framebuffer and carries points and
 * insets across to it. The rectangle from Fit feeds both other conversions, so a change to its
 * rounding or centring shifts what they give. Expected values are compared exactly, in whole
 * pixels.
 */
#include <gtest/gtest.h>

#include "apps/common/Letterbox.h"

namespace {

using app::Letterbox;
using engine::Rect;
using engine::Vec2;

TEST(LetterboxTest, ThePictureFillsPortraitShapesFromNineBySixteenToNineByTwentyOne) {
    struct Case {
        int width;
        int height;
        Rect picture;
        const char* what;
    };
    // The bars split what is left over: 960 high allows 960 * 9 / 16 = 540 wide, so 1000 leaves
    // 460, or 230 a side. At 540 x 1400 the height stops at 540 * 21 / 9 = 1260, which leaves 70
    // above and below.
    for (const Case& c : {
             Case{540, 960, {0, 0, 540, 960}, "the default window: no bars"},
             Case{1080, 1920, {0, 0, 1080, 1920}, "the same on a high-DPI screen"},
             Case{1000, 960, {230, 0, 540, 960}, "wide: 9:16 with bars left and right"},
             Case{540, 1200, {0, 0, 540, 1200}, "taller, up to 9:21: filled"},
             Case{1080, 2520, {0, 0, 1080, 2520}, "9:21 itself"},
             Case{540, 1400, {0, 70, 540, 1260}, "taller than 9:21: bars above and below"},
             Case{541, 960, {0, 0, 540, 960}, "an odd pixel goes to the bars"},
             Case{1, 1, {0, 0, 1, 1}, "never empty"},
         }) {
        EXPECT_EQ(Letterbox::Fit(c.width, c.height), c.picture) << c.what;
    }
}

TEST(LetterboxTest, WindowPointsBecomeGamePixelsFromTheBottomLeftOfThePicture) {
    // A 500 x 480 window drawn at twice the pixels: the picture is 540 x 960 with
    // 230-pixel bars left and right.
    const Vec2 window{500, 480};
    const Vec2 framebuffer{1000, 960};
    const Rect picture = Letterbox::Fit(1000, 960);
    // Window y runs down from the top and game y up from the bottom: (250, 240) doubles to (500,
    // 480), then x is 500 - 230 = 270 and y is 960 - 480 = 480.
    EXPECT_EQ(Letterbox::ToGame({250, 240}, window, framebuffer, picture), (Vec2{270, 480}))
        << "the centre of the window is the centre of the game";
    EXPECT_EQ(Letterbox::ToGame({115, 480}, window, framebuffer, picture), (Vec2{0, 0}))
        << "the bottom-left corner of the picture";
    EXPECT_EQ(Letterbox::ToGame({385, 0}, window, framebuffer, picture), (Vec2{540, 960}));
    // x comes to 20 - 230 = -210 and is held at 0, while y stays 960 - 200 = 760.
    EXPECT_EQ(Letterbox::ToGame({10, 100}, window, framebuffer, picture), (Vec2{0, 760}))
        << "a press on a bar counts at the picture's edge";
    EXPECT_EQ(Letterbox::ToGame({600, -20}, window, framebuffer, picture), (Vec2{540, 960}));
}

// The page's insets (framebuffer pixels) as the game's: where the picture fills
// the screen they are the game's own, and bars around the picture take their share.
TEST(LetterboxTest, TheSafeAreaInsetsLeaveOutWhatTheBarsAlreadyKeepClear) {
    struct Case {
        Vec2 framebuffer;
        double insets[4];
        engine::ScreenInsets expected;
        const char* what;
    };
    // Each side loses its bar's width and stops at zero: with 90-pixel bars, 141 becomes 51 and
    // 102 becomes 12. Sideways, the side bars are far wider than 141, but the picture fills the
    // height, so the bottom keeps its 63.
    for (const Case& c : {
             Case{{1080, 1920}, {141, 0, 102, 0}, {141, 0, 102, 0}, "a filled screen"},
             Case{{1170, 2532}, {140.4, 0, 101.7, 0}, {141, 0, 102, 0}, "rounded up"},
             Case{{1080, 2700},
                  {141, 0, 102, 0},
                  {51, 0, 12, 0},
                  "taller than 9:21: 90-pixel bars above and below"},
             Case{{2532, 1170},
                  {0, 141, 63, 141},
                  {0, 0, 63, 0},
                  "sideways: the bars cover the notch"},
             Case{{1080, 1920}, {0, 0, 0, 0}, {0, 0, 0, 0}, "no insets"},
         }) {
        const Rect picture =
            Letterbox::Fit(static_cast<int>(c.framebuffer.x), static_cast<int>(c.framebuffer.y));
        EXPECT_EQ(Letterbox::SafeInsets(c.insets, c.framebuffer, picture), c.expected) << c.what;
    }
}

}  // namespace
