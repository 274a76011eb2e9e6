/*
 * Turns a play time into a value and writes it to the tween's target. Goto is the centre: it
 * checks the target, reads the start value once, splits the time into a loop number and a
 * fraction, and has Apply ease, blend and Write the result. Its Progress goes to Settle, which
 * ends the tween when it has finished or its target is gone. Read and Write must agree on what the
 * four floats of a Value mean for each property and rotate mode. Ending a tween only marks it
 * Done; Reset later clears it for the pool.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Quat ToQuat(const float* v) {
    return {v[0], v[1], v[2], v[3]};
}

// The rotation `turn` applied `times` times, about the same axis.
Quat Repeat(Quat turn, double times) {
    // q and -q are the same orientation, but a negative w describes the long way round. With w =
    // -0.866 the half angle would be 150 degrees, a 300 degree turn; negated it is 30, a 60 degree
    // turn the other way.
    if (turn.w < 0.f)
        turn = {-turn.x, -turn.y, -turn.z, -turn.w};
    // Rounding can push w just past 1, where acos gives NaN.
    const float half = std::acos(std::clamp(turn.w, -1.f, 1.f));
    const Vec3 axis{turn.x, turn.y, turn.z};
    // A turn of almost nothing has no usable axis.
    if (half < 1e-6f || IsNearlyZero(axis))
        return Quat::Identity();
    // A 45 degree turn has a half angle of 22.5, so three times gives 2 * 22.5 * 3 = 135 degrees.
    // The remainder by 720, the period after which a quaternion repeats with its sign, keeps the
    // float angle precise after many loops.
    const double degrees = 2.0 * half * 180.0 / std::numbers::pi * times;
    return Quat::AngleAxis(static_cast<float>(std::fmod(degrees, 720.0)), axis);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(seconds, 0.f);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    // -5 becomes -1 (endless), 0 becomes 1, and 3 stays 3, so the rest of the code need not handle
    // a count of zero.
    loops_ = count < 0 ? -1 : std::max(count, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool Tween::IsActive() const {
    if (state_ == State::Running)
        return true;
    // A nested tween counts as active for as long as its sequence does, even after its own part
    // has played.
    return state_ == State::Nested && owner_ != nullptr && owner_->IsActive();
}

// Only marks the tween, so it can be called while the system walks its lists; the slot is recycled
// later. Free and Done tweens are left alone, and the completion callback does not run.
void Tween::Kill() {
    if (state_ == State::Running || state_ == State::Nested)
        state_ = State::Done;
}

// Sets only what differs per tween; the other fields must still hold their defaults, from
// construction or from Reset.
void Tween::Begin(std::uint64_t id, TweenProperty property, RotateMode mode, double now,
                  float duration) {
    id_ = id;
    state_ = State::Running;
    property_ = property;
    mode_ = mode;
    duration_ = std::max(duration, 0.f);
    createdAt_ = now;
}

void Tween::Reset() {
    // Id 0 makes handles to the old tween read as null. The fields not cleared here are filled
    // again before use: Begin sets property, mode and creation time, the system's factory
    // functions set to_, and Goto reads from_.
    id_ = 0;
    state_ = State::Free;
    ease_ = Ease::Unset;
    loopType_ = LoopType::Restart;
    loops_ = 1;
    duration_ = 0.f;
    delay_ = 0.f;
    elapsed_ = 0.0;
    fresh_ = true;
    started_ = false;
    transform_ = nullptr;
    rect_ = nullptr;
    image_ = nullptr;
    killKey_ = nullptr;
    owner_ = nullptr;
    // Also frees whatever the callback had captured.
    onComplete_ = nullptr;
}

// Fast rotations hold quaternions in from_ and to_, while full-way ones hold Euler angles. Whoever
// fills or blends these values must ask this first.
bool Tween::IsFastRotation() const {
    return (property_ == TweenProperty::Rotation || property_ == TweenProperty::LocalRotation) &&
           mode_ == RotateMode::Fast;
}

// Leaves out the delay. Three loops of 2 seconds give 6; an endless tween counts as one loop.
double Tween::PlayLength() const {
    return static_cast<double>(duration_) * std::max(loops_, 1);
}

// Only the handle that matches the property is set, so that is the one to ask.
bool Tween::TargetAlive() const {
    switch (property_) {
        case TweenProperty::AnchoredPosition:
            return rect_.Get() != nullptr;
        case TweenProperty::Color:
            return image_.Get() != nullptr;
        default:
            return transform_.Get() != nullptr;
    }
}

// The target must be alive, since its pointer is used unchecked; Goto makes sure of that.
// Components the property lacks stay 0.
Tween::Value Tween::Read() const {
    Value out;
    auto put = [&out](Vec3 v) {
        out.v[0] = v.x;
        out.v[1] = v.y;
        out.v[2] = v.z;
    };
    const Transform* t = transform_.Get();
    switch (property_) {
        case TweenProperty::Position:
            put(t->Position());
            break;
        case TweenProperty::LocalPosition:
            put(t->LocalPosition());
            break;
        case TweenProperty::LocalScale:
            put(t->LocalScale());
            break;
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: {
            const Quat q =
                property_ == TweenProperty::Rotation ? t->Rotation() : t->LocalRotation();
            if (mode_ == RotateMode::Fast)
                out = {{q.x, q.y, q.z, q.w}};
            else
                put(q.ToEuler());
            break;
        }
        case TweenProperty::AnchoredPosition: {
            const Vec2 p = rect_->AnchoredPosition();
            out.v[0] = p.x;
            out.v[1] = p.y;
            break;
        }
        case TweenProperty::Color: {
            const Color c = image_->GetColor();
            out = {{c.r, c.g, c.b, c.a}};
            break;
        }
    }
    return out;
}

void Tween::Write(const Value& value) const {
    const Vec3 v3{value.v[0], value.v[1], value.v[2]};
    Transform* t = transform_.Get();
    switch (property_) {
        case TweenProperty::Position:
            t->SetPosition(v3);
            break;
        case TweenProperty::LocalPosition:
            t->SetLocalPosition(v3);
            break;
        case TweenProperty::LocalScale:
            t->SetLocalScale(v3);
            break;
        case TweenProperty::Rotation:
        case TweenProperty::LocalRotation: {
            const Quat q = mode_ == RotateMode::Fast ? ToQuat(value.v) : Quat::Euler(v3);
            if (property_ == TweenProperty::Rotation)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            break;
        }
        case TweenProperty::AnchoredPosition:
            rect_->SetAnchoredPosition({value.v[0], value.v[1]});
            break;
        case TweenProperty::Color:
            image_->SetColor({value.v[0], value.v[1], value.v[2], value.v[3]});
            break;
    }
}

void Tween::Apply(std::int64_t loop, float fraction) {
    // Odd loops run the curve back: in loop 1 at fraction 0.25 the ease is evaluated at 0.75.
    const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    const float e = EvaluateEase(ease_, backwards ? 1.f - fraction : fraction);
    const double shift = loopType_ == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
    Value out;
    if (IsFastRotation()) {
        const Quat from = ToQuat(from_.v);
        const Quat to = ToQuat(to_.v);
        Quat q = Slerp(from, to, e);
        // The blend covers one loop, and the turn from start to end is then repeated on top for
        // each loop already done. In loop 2 that adds two full start-to-end turns.
        if (shift > 0.0)
            q = Repeat(to * from.Inverse(), shift) * q;
        out = {{q.x, q.y, q.z, q.w}};
    } else {
        for (int i = 0; i < 4; ++i) {
            const double span = static_cast<double>(to_.v[i]) - from_.v[i];
            // From 10 to 15, halfway through incremental loop 2, this gives 10 + 5 * (2 + 0.5) =
            // 22.5. Unused components are 0 at both ends and stay 0.
            out.v[i] = static_cast<float>(from_.v[i] + span * (shift + e));
        }
    }
    Write(out);
}

Tween::Progress Tween::Goto(double playTime) {
    // Comes before the delay check, so a tween whose target dies while it waits ends at once.
    if (!TargetAlive())
        return Progress::TargetGone;
    if (playTime < 0.0)
        return Progress::Waiting;
    // Read at the first play time that is not negative, so changes made to the target during the
    // delay are picked up. Later calls must keep this value, or the tween would start from its own
    // output.
    if (!started_) {
        from_ = Read();
        started_ = true;
    }
    const std::int64_t lastLoop = loops_ > 0 ? loops_ - 1 : 0;
    // Without a length there is nothing to divide by: the end value is written at once, even for
    // an endless loop count.
    if (duration_ <= 0.f) {
        Apply(lastLoop, 1.f);
        return Progress::Finished;
    }
    // With a duration of 2 and 3 loops, time 5 gives 2 loops played and a fraction of 0.5. Time 6
    // gives 3, so the end of loop 2 is applied. For a yoyo with 2 loops that end is the start
    // value again.
    const double loopsPlayed = std::floor(playTime / duration_);
    if (loops_ > 0 && loopsPlayed >= static_cast<double>(loops_)) {
        Apply(lastLoop, 1.f);
        return Progress::Finished;
    }
    const double fraction = (playTime - loopsPlayed * duration_) / duration_;
    Apply(static_cast<std::int64_t>(loopsPlayed), static_cast<float>(fraction));
    return Progress::Playing;
}

Tween::Progress Tween::GotoEnd() {
    return Goto(PlayLength());
}

void Tween::Finish() {
    // Marked Done before the callback runs, so the callback sees the tween as no longer active.
    state_ = State::Done;
    if (onComplete_)
        onComplete_();
}

bool Tween::Settle(Progress progress) {
    switch (progress) {
        case Progress::Waiting:
        case Progress::Playing:
            return true;
        case Progress::Finished:
            Finish();
            return false;
        case Progress::TargetGone:
            state_ = State::Done;
            return false;
    }
    return false;
}

}  // namespace engine
