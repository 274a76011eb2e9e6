/*
 * Places the portrait picture in the framebuffer and carries pointer positions and safe-area
 * insets into its pixels. Nothing is stored: the rectangle that Fit returns is the `picture` the
 * other two functions take, measured from the bottom-left.
 */
#include "apps/common/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace app {

engine::Rect Letterbox::Fit(int framebufferWidth, int framebufferHeight) {
    // A size of 0 or less counts as 1, which keeps the clamp ranges below from inverting.
    const int fw = std::max(framebufferWidth, 1);
    const int fh = std::max(framebufferHeight, 1);
    int w = fw;
    int h = fh;
    // A 1920 x 1080 framebuffer is too wide: 1080 * 0.5625 = 607.5 rounds to w = 608, and the
    // picture starts at x = (1920 - 608) / 2 = 656.
    if (static_cast<float>(fw) > static_cast<float>(fh) * kWidest) {
        w = std::clamp(static_cast<int>(std::lround(static_cast<float>(fh) * kWidest)), 1, fw);
    } else if (static_cast<float>(fw) < static_cast<float>(fh) * kNarrowest) {
        h = std::clamp(static_cast<int>(std::lround(static_cast<float>(fw) / kNarrowest)), 1, fh);
    }
    return {static_cast<float>((fw - w) / 2), static_cast<float>((fh - h) / 2),
            static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Letterbox::ToGame(engine::Vec2 windowPosition, engine::Vec2 windowSize,
                               engine::Vec2 framebufferSize, engine::Rect picture) {
    const float sx = windowSize.x > 0.f ? framebufferSize.x / windowSize.x : 1.f;
    const float sy = windowSize.y > 0.f ? framebufferSize.y / windowSize.y : 1.f;
    const float x = windowPosition.x * sx - picture.x;
    const float y = framebufferSize.y - windowPosition.y * sy - picture.y;
    return {std::clamp(x, 0.f, picture.width), std::clamp(y, 0.f, picture.height)};
}

engine::ScreenInsets Letterbox::SafeInsets(const double (&insets)[4], engine::Vec2 framebufferSize,
                                           engine::Rect picture) {
    const double bars[4] = {framebufferSize.y - (picture.y + picture.height),
                            framebufferSize.x - (picture.x + picture.width), picture.y, picture.x};
    int inside[4];
    // The 1e-6 keeps floating-point noise from costing a pixel: 40.0000001 gives 40, while 40.5
    // gives 41.
    for (int i = 0; i < 4; ++i)
        inside[i] = static_cast<int>(std::ceil(std::max(insets[i] - bars[i], 0.0) - 1e-6));
    return {inside[0], inside[1], inside[2], inside[3]};
}

}  // namespace app
