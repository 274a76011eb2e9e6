/*
 * Measures each frame from the tick before; the clamp turns a 3-second stall into 0.1.
 */
#include "apps/common/FrameClock.h"

#include <algorithm>

namespace app {

float FrameClock::Tick(double nowSeconds) {
    const double dt = last_ ? nowSeconds - *last_ : 1.0 / 60.0;
    last_ = nowSeconds;
    return static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(kLongestFrame)));
}

}  // namespace app
