// What a browser page can afford to draw: a drawing buffer of at most a pixel
// budget, and the world inside it at the resolution its frame rate allows.
//
// DrawingBuffer is the canvas's CSS size times the device pixel ratio (the
// screen's own pixels) or, when that is more than `maxPixels`, the same shape
// holding maxPixels (kDefaultMaxPixels: 1080 x 2340, a large phone's screen),
// times BufferScale(); the browser scales it up to the screen.
//
// The two scales follow the time between frames. The first kSettleFrames after
// the start, a step or Settle() (a resize, a pause) are not measured; then every
// kWindowFrames frames the median interval decides. Slower than kSlowFrame (50
// frames a second), the picture loses pixels in proportion to the time over
// kTargetFrame (a 60 Hz display's frame), from 30 % to half of them a step
// (enough for its effect to stand out of the frames' own unevenness):
// first the world's (WorldScale, GlRenderer::SetWorldScale: the interface stays
// at the drawing buffer's full resolution, so its text stays sharp) down to
// kMinScale on each axis, then the drawing buffer's (BufferScale) down to
// kMinBufferDensity pixels a CSS pixel, where text is still drawn sharp
// (SetBufferFloor gives that floor). A step that did not make the frames at
// least 10 % faster is taken back, and tried again after kCoolDownFrames (the
// device may have been busy with something else meanwhile); after
// kMaxFailedSteps such steps in a row the scales stay as they are: the time is
// not spent on pixels (a 30 Hz display, a slow device's script), so fewer of
// them would only blur the picture. Steady() tells that the budget has decided.
// Intervals over kLongestFrame (a tab in the background) are not counted. A
// fixed world scale never changes, and neither does the buffer then. Nothing is
// allocated per frame.
#pragma once

#include <array>

namespace app {

class RenderBudget {
public:
    static constexpr long long kDefaultMaxPixels = 1080LL * 2340LL;
    static constexpr float kMinScale = 0.5f;
    static constexpr double kMinBufferDensity = 2.0;  // drawing buffer pixels a CSS pixel
    static constexpr int kSettleFrames = 8;
    static constexpr int kWindowFrames = 16;
    static constexpr int kCoolDownFrames = 60;
    static constexpr int kMaxFailedSteps = 3;
    static constexpr double kTargetFrame = 1.0 / 60.0;
    static constexpr double kSlowFrame = 1.0 / 50.0;
    static constexpr double kLongestFrame = 0.25;

    struct Size {
        int width = 1;
        int height = 1;
        bool operator==(const Size&) const = default;
    };
    // The drawing buffer for a CSS size at a pixel ratio; maxPixels 0 sets no cap.
    static Size DrawingBuffer(double cssWidth, double cssHeight, double ratio, long long maxPixels,
                              float bufferScale = 1.f);
    // The lowest buffer scale that keeps kMinBufferDensity pixels a CSS pixel in a
    // capped buffer of `bufferWidth` for `cssWidth` (1 where it has no more).
    static float BufferFloor(double cssWidth, int bufferWidth);

    // Adapting from 1, or with the world fixed at `fixedScale` when it is above 0.
    explicit RenderBudget(float fixedScale = 0.f);
    // The time since the previous frame, in seconds; true when a scale changed.
    bool FrameTook(double seconds);
    // Starts measuring afresh after kSettleFrames (the picture changed, or frames stopped).
    void Settle();
    // The lowest BufferScale() for the screen now (BufferFloor); a lower scale
    // comes up to it.
    void SetBufferFloor(float floor);
    float WorldScale() const { return world_; }
    float BufferScale() const { return buffer_; }
    // Still free to change the scales (not fixed, not given up).
    bool Adapting() const { return !fixed_ && !kept_; }
    // Decided: not adapting, or the last window measured was fast enough, or both
    // scales are as low as they go.
    bool Steady() const { return steady_; }

private:
    enum class Scale { None, World, Buffer };
    double Median();
    float& Of(Scale scale) { return scale == Scale::World ? world_ : buffer_; }

    bool fixed_ = false;
    bool kept_ = false;
    bool steady_ = false;
    float world_ = 1.f;
    float buffer_ = 1.f;
    float bufferFloor_ = 1.f;
    Scale stepped_ = Scale::None;  // the scale the last step lowered, while it awaits judgement
    float beforeStep_ = 1.f;       // its value before the step
    double stepFrom_ = 0.0;        // the median interval that made the step
    int failedSteps_ = 0;          // steps taken back in a row
    int settle_ = kSettleFrames;   // frames still to pass unmeasured
    int measured_ = 0;             // intervals in window_
    std::array<double, kWindowFrames> window_{};
};

}  // namespace app
