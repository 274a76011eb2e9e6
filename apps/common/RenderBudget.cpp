/*
 * Sizes the drawing buffer and lowers two scales when frames come too slowly. FrameTook works as a
 * small state machine: it skips the settling frames, fills a window, then judges the step made
 * last time before it considers another. It returns true when the caller has a new scale to apply.
 */
#include "apps/common/RenderBudget.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

RenderBudget::Size RenderBudget::DrawingBuffer(double cssWidth, double cssHeight, double ratio,
                                               long long maxPixels, float bufferScale) {
    double width = std::max(cssWidth * ratio, 1.0);
    double height = std::max(cssHeight * ratio, 1.0);
    double shrink = std::clamp(static_cast<double>(bufferScale), 0.01, 1.0);
    // The square root spreads the cut over both axes: four times too many pixels halves the width
    // and the height.
    if (maxPixels > 0 && width * height > static_cast<double>(maxPixels))
        shrink *= std::sqrt(static_cast<double>(maxPixels) / (width * height));
    if (shrink < 1.0) {
        width = std::floor(width * shrink);
        height = std::floor(height * shrink);
    } else {
        width = std::round(width);
        height = std::round(height);
    }
    return {std::max(static_cast<int>(width), 1), std::max(static_cast<int>(height), 1)};
}

float RenderBudget::BufferFloor(double cssWidth, int bufferWidth) {
    if (cssWidth <= 0.0 || bufferWidth <= 0)
        return 1.f;
    // A page 360 wide with a buffer of 1080 gives 2 * 360 / 1080 = 0.67.
    return static_cast<float>(std::min(1.0, kMinBufferDensity * cssWidth / bufferWidth));
}

RenderBudget::RenderBudget(float fixedScale) {
    if (fixedScale > 0.f) {
        fixed_ = true;
        steady_ = true;
        world_ = std::clamp(fixedScale, 0.f, 1.f);
    }
}

void RenderBudget::Settle() {
    settle_ = std::max(settle_, kSettleFrames);
    measured_ = 0;
}

void RenderBudget::SetBufferFloor(float floor) {
    bufferFloor_ = std::clamp(floor, 0.f, 1.f);
    buffer_ = std::max(buffer_, bufferFloor_);
}

double RenderBudget::Median() {
    auto middle = window_.begin() + kWindowFrames / 2;
    // Reorders window_, which the next window overwrites from its start.
    std::nth_element(window_.begin(), middle, window_.end());
    return *middle;
}

bool RenderBudget::FrameTook(double seconds) {
    // Written as a negated comparison so that NaN is turned away too.
    if (!Adapting() || !(seconds > 0.0) || seconds > kLongestFrame)
        return false;
    if (settle_ > 0) {
        --settle_;
        return false;
    }
    window_[static_cast<std::size_t>(measured_++)] = seconds;
    if (measured_ < kWindowFrames)
        return false;
    measured_ = 0;
    const double median = Median();
    if (stepped_ != Scale::None) {
        const Scale stepped = std::exchange(stepped_, Scale::None);
        if (median > 0.9 * stepFrom_) {
            Of(stepped) = beforeStep_;
            kept_ = ++failedSteps_ >= kMaxFailedSteps;
            steady_ = kept_;
            settle_ = kCoolDownFrames;
            return true;
        }
        // A step that helped clears the count, and the same median then decides whether another is
        // needed.
        failedSteps_ = 0;
    }
    const Scale lower = world_ > kMinScale       ? Scale::World
                        : buffer_ > bufferFloor_ ? Scale::Buffer
                                                 : Scale::None;
    steady_ = median <= kSlowFrame || lower == Scale::None;
    if (steady_)
        return false;
    const float floor = lower == Scale::World ? kMinScale : bufferFloor_;
    // A median of 25 ms gives 16.7 / 25 = 0.67 of the pixels, so each axis keeps 0.82 of its
    // scale.
    const double pixels = std::clamp(kTargetFrame / median, 0.5, 0.7);
    stepped_ = lower;
    beforeStep_ = Of(lower);
    stepFrom_ = median;
    Of(lower) = std::max(floor, static_cast<float>(Of(lower) * std::sqrt(pixels)));
    Settle();
    return true;
}

}  // namespace app
