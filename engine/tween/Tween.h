// One tween: drives one property of one target from its value at the start of
// the play to an end value over a duration, shaped by an ease, after a delay,
// with loops.
//
// Tweens are made by Tweens (Tweens.h) and live in their scene's TweenSystem,
// which pools them: a Tween& is good until the end of the frame; keep a
// TweenHandle to hold on to one for longer. Timing is game time: a tween counts
// from the moment it is made (a tween made during a frame's ticks has had no
// time yet when that frame's tweens advance). The start value is read from the
// target when the delay is over, so a tween that follows another on the same
// target starts where the first one left it.
//
// Loops: a count of 0 or 1 plays once, -1 and below repeat without end. Restart
// plays start -> end every loop; Yoyo plays every other loop backwards (the
// ease curve mirrored in time); Incremental shifts each loop by (end - start), so
// loop k goes from start + k(end - start) to end + k(end - start). A fast
// rotation takes the shortest way between orientations (incremental loops turn
// further about the same axis); a full-way rotation interpolates the Euler angles
// themselves, so 0 -> 720 degrees turns twice.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/reflect/EnumInfo.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class RectTransform;
class Image;
class Sequence;
class TweenSystem;

enum class LoopType : std::int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };
ENGINE_ENUM(LoopType, Restart, Yoyo, Incremental)

enum class RotateMode { Fast, FullWay };

// The value a tween drives.
enum class TweenProperty : std::uint8_t {
    Position,
    LocalPosition,
    AnchoredPosition,
    Rotation,
    LocalRotation,
    LocalScale,
    Color,
};

class Tween {
public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Called once when the tween reaches its end (never after a kill).
    Tween& OnComplete(std::function<void()> callback);

    // Waiting out its delay, playing, or nested in a sequence that has not ended.
    bool IsActive() const;
    // Stops the tween where it is; it never updates or calls back again.
    void Kill();
    // Changes every time the pool hands the tween out again; 0 while pooled.
    std::uint64_t Id() const { return id_; }

private:
    friend class TweenSystem;
    friend class Sequence;

    enum class State : std::uint8_t { Free, Running, Nested, Done };
    enum class Progress : std::uint8_t { Waiting, Playing, Finished, TargetGone };
    struct Value {
        float v[4] = {0.f, 0.f, 0.f, 0.f};
    };

    void Begin(std::uint64_t id, TweenProperty property, RotateMode mode, double now,
               float duration);
    void Reset();
    // Places the tween at `playTime` seconds after its delay ended (negative: still
    // waiting) and writes the target.
    Progress Goto(double playTime);
    // Jumps to the end of the last loop (loops must be finite).
    Progress GotoEnd();
    void Finish();
    // Ends the tween when `progress` says it has finished (completing it) or lost
    // its target (silently); true while it still runs.
    bool Settle(Progress progress);
    double PlayLength() const;
    bool TargetAlive() const;
    Value Read() const;
    void Write(const Value& value) const;
    void Apply(std::int64_t loop, float fraction);
    bool IsFastRotation() const;

    std::uint64_t id_ = 0;
    State state_ = State::Free;
    TweenProperty property_ = TweenProperty::Position;
    RotateMode mode_ = RotateMode::Fast;
    Ease ease_ = Ease::Unset;
    LoopType loopType_ = LoopType::Restart;
    int loops_ = 1;  // -1: without end
    float duration_ = 0.f;
    float delay_ = 0.f;
    double createdAt_ = 0.0;
    double elapsed_ = 0.0;  // since creation, for a tween on its own
    bool fresh_ = true;     // not yet advanced
    bool started_ = false;  // start value read
    Value from_;
    Value to_;
    Handle<Transform> transform_;
    Handle<RectTransform> rect_;
    Handle<Image> image_;
    const void* killKey_ = nullptr;
    Sequence* owner_ = nullptr;
    std::function<void()> onComplete_;
};

}  // namespace engine
