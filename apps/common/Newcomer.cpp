/*
 * Picks a goal for the finger at random times, measured from the screen's middle, and either
 * presses there or slides the held finger towards it.
 */
#include "apps/common/Newcomer.h"

#include "engine/platform/Device.h"

namespace app {

double Newcomer::Share() {
    return static_cast<double>(Random().Below(1001)) / 1000.0;
}

void Newcomer::Paused(Screen screen) {
    // A negative time makes the next Play start again from the middle; the foam screen keeps the
    // goal and the schedule.
    if (screen != Screen::Foam)
        nextMoveAt_ = -1.0;
}

void Newcomer::Play(double frameTime, float dt) {
    const float width = static_cast<float>(engine::Screen::Width());
    const float middle = 0.5f * width;
    if (nextMoveAt_ < 0.0) {
        goal_ = middle;
        nextMoveAt_ = frameTime + kMoveEveryMin + (kMoveEveryMax - kMoveEveryMin) * Share();
    } else if (frameTime >= nextMoveAt_) {
        const float reach = moveSize_ * width / kReferenceWidth;
        goal_ = middle + reach * static_cast<float>(2.0 * Share() - 1.0);
        nextMoveAt_ = frameTime + kMoveEveryMin + (kMoveEveryMax - kMoveEveryMin) * Share();
    }
    if (!Held()) {
        Press({goal_, kFingerHeight * static_cast<float>(engine::Screen::Height())});
        return;
    }
    SlideTowards(goal_, dt, kSpeedShare * width / 1080.f);
}

}  // namespace app
