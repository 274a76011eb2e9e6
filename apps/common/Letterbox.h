// Fitting the game's portrait picture into a window of any shape, and mapping
// the window's pointer into the game's screen pixels.
//
// The picture fills a portrait framebuffer whose shape lies between 9:16 and
// 9:21 (width over height from 0.5625 down to 0.4286: today's phones); outside
// that range it is the largest rectangle of the nearest of those two shapes that
// fits, in whole pixels, centred (bars left and right of a wider window, above and
// below a taller one). On high-DPI screens window coordinates and framebuffer
// pixels differ; pointer positions are scaled from the one to the other, flipped
// to the origin at the bottom-left and clamped into the picture, so a press on a
// bar counts at the nearest edge of the game. A notch or a home bar that the bars
// already keep clear of the picture takes nothing of its safe area.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/platform/Device.h"

namespace app {

class Letterbox {
public:
    static constexpr float kWidest = 9.f / 16.f;  // width over height
    static constexpr float kNarrowest = 9.f / 21.f;

    static engine::Rect Fit(int framebufferWidth, int framebufferHeight);
    // A window position (origin top-left, window coordinates) in game screen pixels.
    static engine::Vec2 ToGame(engine::Vec2 windowPosition, engine::Vec2 windowSize,
                               engine::Vec2 framebufferSize, engine::Rect picture);
    // The screen's safe-area insets as the game's (Device.h): `insets` (top, right,
    // bottom, left, in framebuffer pixels) less the bars around the picture,
    // rounded up to whole pixels.
    static engine::ScreenInsets SafeInsets(const double (&insets)[4], engine::Vec2 framebufferSize,
                                           engine::Rect picture);
};

}  // namespace app
