/*
 * Computes the centred picture rectangle for a framebuffer and maps window pointer positions into
 * it; the picture passed to ToGame should be the one Fit returned for the same framebuffer.
 */
#include "apps/common/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace app {

engine::Rect Letterbox::Fit(int framebufferWidth, int framebufferHeight) {
    // At least one pixel, so the clamps below always have a valid range.
    const int fw = std::max(framebufferWidth, 1);
    const int fh = std::max(framebufferHeight, 1);
    int w = fw;
    int h = fh;
    if (static_cast<float>(fw) > static_cast<float>(fh) * kWidest) {
        // For 1920x1080 this is 607.5, rounded to 608, leaving x at 656.
        w = std::clamp(static_cast<int>(std::lround(static_cast<float>(fh) * kWidest)), 1, fw);
    } else if (static_cast<float>(fw) < static_cast<float>(fh) * kNarrowest) {
        h = std::clamp(static_cast<int>(std::lround(static_cast<float>(fw) / kNarrowest)), 1, fh);
    }
    return {static_cast<float>((fw - w) / 2), static_cast<float>((fh - h) / 2),
            static_cast<float>(w), static_cast<float>(h)};
}

engine::Vec2 Letterbox::ToGame(engine::Vec2 windowPosition, engine::Vec2 windowSize,
                               engine::Vec2 framebufferSize, engine::Rect picture) {
    // A window without size scales by 1 instead of dividing by zero.
    const float sx = windowSize.x > 0.f ? framebufferSize.x / windowSize.x : 1.f;
    const float sy = windowSize.y > 0.f ? framebufferSize.y / windowSize.y : 1.f;
    const float x = windowPosition.x * sx - picture.x;
    const float y = framebufferSize.y - windowPosition.y * sy - picture.y;
    return {std::clamp(x, 0.f, picture.width), std::clamp(y, 0.f, picture.height)};
}

}  // namespace app
