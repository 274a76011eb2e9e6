// The real time between frames, as the game's frame time.
//
// Tick(now) gives the seconds since the previous tick; the first tick gives a
// 60 Hz frame. A stall (a slow frame, a window dragged, a browser tab switched
// away and back) counts as kLongestFrame at most, so the frame after it does
// not run a long physics catch-up; a clock that steps back gives 0.
#pragma once

#include <optional>

namespace app {

class FrameClock {
public:
    static constexpr float kLongestFrame = 0.1f;

    float Tick(double nowSeconds);

private:
    std::optional<double> last_;
};

}  // namespace app
