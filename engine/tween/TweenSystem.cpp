/*
 * Creates, advances and recycles a scene's tweens and sequences. New objects come from a free list
 * or, when that is empty, from a growing store, and go onto a running list. Advance moves the
 * tweens that run on their own, then the sequences, and ends with Collect, which returns finished
 * objects to the free lists. Killing and finishing only change a tween's state, so the lists
 * shrink in Collect alone and callbacks may kill or create tweens while Advance is looping.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenSystem::TweenSystem(Scene&) {
    for (auto* list : {&freeTweens_, &running_})
        list->reserve(kTweenRoom);
    for (auto* list : {&freeSequences_, &sequences_})
        list->reserve(kTweenRoom);
}

TweenSystem::~TweenSystem() = default;

Tween& TweenSystem::Acquire(TweenProperty property, RotateMode mode, float duration) {
    Tween* t = nullptr;
    if (freeTweens_.empty()) {
        // The lists keep raw pointers into the store, so it must be a container whose elements
        // stay in place as it grows.
        t = &tweenStore_.emplace_back();
        // Both lists get room ahead of the store's size, so moving tweens between them later
        // seldom has to allocate.
        if (running_.capacity() < tweenStore_.size()) {
            running_.reserve(2 * tweenStore_.size());
            freeTweens_.reserve(2 * tweenStore_.size());
        }
    } else {
        t = freeTweens_.back();
        freeTweens_.pop_back();
    }
    // Tweens and sequences draw from one counter, so a reused slot gets a new id and old handles
    // to it stop matching.
    t->Begin(nextId_++, property, mode, Time::Now(), duration);
    running_.push_back(t);
    return *t;
}

Tween& TweenSystem::TransformTween(Transform& target, TweenProperty property, Vec3 to,
                                   float duration, RotateMode mode) {
    Tween& t = Acquire(property, mode, duration);
    t.transform_ = &target;
    t.killKey_ = &target;
    // A fast rotation stores its end as a quaternion, the form Tween::Read uses for the start;
    // other properties keep the plain numbers, so an Euler angle of 720 survives.
    if (t.IsFastRotation()) {
        const Quat q = Quat::Euler(to);
        t.to_ = {{q.x, q.y, q.z, q.w}};
    } else {
        t.to_ = {{to.x, to.y, to.z, 0.f}};
    }
    return t;
}

Tween& TweenSystem::AnchorTween(RectTransform& target, Vec2 to, float duration) {
    Tween& t = Acquire(TweenProperty::AnchoredPosition, RotateMode::Fast, duration);
    t.rect_ = &target;
    // Keyed by the Transform, not the RectTransform, so that Kill(const Transform&) stops anchor
    // tweens as well.
    t.killKey_ = &target.GetTransform();
    t.to_ = {{to.x, to.y, 0.f, 0.f}};
    return t;
}

Tween& TweenSystem::ColorTween(Image& target, Color to, float duration) {
    Tween& t = Acquire(TweenProperty::Color, RotateMode::Fast, duration);
    t.image_ = &target;
    // Keyed by the image itself: killing by the Transform leaves colour tweens running.
    t.killKey_ = &target;
    t.to_ = {{to.r, to.g, to.b, to.a}};
    return t;
}

Sequence& TweenSystem::NewSequence() {
    Sequence* s = nullptr;
    if (freeSequences_.empty()) {
        s = &sequenceStore_.emplace_back();
        if (sequences_.capacity() < sequenceStore_.size()) {
            sequences_.reserve(2 * sequenceStore_.size());
            freeSequences_.reserve(2 * sequenceStore_.size());
        }
    } else {
        s = freeSequences_.back();
        freeSequences_.pop_back();
    }
    s->Begin(nextId_++, Time::Now());
    sequences_.push_back(s);
    return *s;
}

int TweenSystem::Kill(const Transform& target) {
    return KillKey(&target);
}

int TweenSystem::Kill(const Image& target) {
    return KillKey(&target);
}

int TweenSystem::KillKey(const void* key) {
    int killed = 0;
    for (Tween* t : running_) {
        // Nested tweens fail the state test and are passed over. TargetAlive matters because a new
        // object may have the address of a destroyed one, and a tween of the old object should not
        // count as a match.
        if (t->state_ == Tween::State::Running && t->killKey_ == key && t->TargetAlive()) {
            t->state_ = Tween::State::Done;
            ++killed;
        }
    }
    return killed;
}

std::size_t TweenSystem::RunningCount() const {
    // The list can still hold ended or nested tweens until the next Collect, so its size would be
    // too high.
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [](Tween* t) {
        return t->state_ == Tween::State::Running;
    }));
}

void TweenSystem::Advance(float dt) {
    const double now = Time::Now();
    // By index: callbacks may add tweens and sequences.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        // Refers to the pooled tween, not to the list's slot, so it stays good when a callback
        // makes running_ reallocate.
        Tween& t = *running_[i];
        if (t.state_ != Tween::State::Running)
            continue;
        // The first step counts from creation instead of a whole frame: a tween made by a callback
        // in this same loop starts at 0, not at dt.
        t.elapsed_ += t.fresh_ ? std::max(0.0, now - t.createdAt_) : static_cast<double>(dt);
        t.fresh_ = false;
        // With 0.3 seconds elapsed and a delay of 0.5, the play time is -0.2 and the tween keeps
        // waiting.
        t.Settle(t.Goto(t.elapsed_ - t.delay_));
    }
    for (std::size_t i = 0; i < sequences_.size(); ++i)
        sequences_[i]->Advance(now, dt);
    Collect();
}

void TweenSystem::Release(Tween& tween) {
    tween.Reset();
    freeTweens_.push_back(&tween);
}

// Tweens must be sorted out before sequences. Release clears owner_, so if a sequence freed its
// tweens while they were still in running_, the pass over the tweens would take them for ownerless
// and release them a second time.
void TweenSystem::Collect() {
    // Nested tweens leave the list of tweens on their own; their sequence releases them.
    auto keep = std::remove_if(running_.begin(), running_.end(), [this](Tween* t) {
        if (t->state_ == Tween::State::Running)
            return false;
        // A killed or finished tween with an owner stays out of the free list until its sequence
        // ends, because the sequence's entries still point to it.
        if (t->owner_ == nullptr)
            Release(*t);
        return true;
    });
    running_.erase(keep, running_.end());
    auto keepSequences = std::remove_if(sequences_.begin(), sequences_.end(), [this](Sequence* s) {
        if (s->IsActive())
            return false;
        // The entries are walked before the sequence is reset, while it still knows its tweens.
        for (const Sequence::Entry& e : s->entries_)
            Release(*e.tween);
        s->Reset();
        freeSequences_.push_back(s);
        return true;
    });
    sequences_.erase(keepSequences, sequences_.end());
}

}  // namespace engine
