/*
 * Runs a group of tweens on one shared clock. Join takes a tween over and records its start time,
 * Advance moves the clock and places each nested tween relative to that start, and Complete sends
 * the remaining ones to their ends. Begin has to come first, because Join accepts tweens only in
 * the Waiting state.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/Tween.h"

namespace engine {

bool Sequence::Join(Tween& tween) {
    if (state_ != State::Waiting || tween.state_ != Tween::State::Running || !tween.fresh_)
        return false;
    // Delays of 0.5 and 0.25 give start times of 0.5 and 0.75.
    lastJoinAt_ += tween.delay_;
    tween.delay_ = 0.f;
    if (tween.loops_ < 0)
        tween.loops_ = 1;
    // TweenSystem advances only Running tweens, so this state leaves the sequence as the sole
    // driver; owner_ tells it who releases the tween.
    tween.state_ = Tween::State::Nested;
    tween.owner_ = this;
    entries_.push_back({&tween, lastJoinAt_});
    return true;
}

void Sequence::Complete() {
    if (state_ != State::Waiting && state_ != State::Playing)
        return;
    // Set before any callback runs, so a nested Complete returns at once and Join cannot grow
    // entries_ during the loop.
    state_ = State::Done;
    for (const Entry& e : entries_) {
        Tween& t = *e.tween;
        if (t.state_ != Tween::State::Nested)
            continue;
        t.Settle(t.GotoEnd());
    }
}

bool Sequence::IsActive() const {
    return state_ == State::Waiting || state_ == State::Playing;
}

void Sequence::Begin(std::uint64_t id, double now) {
    id_ = id;
    state_ = State::Waiting;
    createdAt_ = now;
}

void Sequence::Advance(double now, float dt) {
    if (state_ == State::Waiting) {
        if (entries_.empty()) {
            state_ = State::Done;  // an empty sequence is discarded at its first update
            return;
        }
        state_ = State::Playing;
        elapsed_ += std::max(0.0, now - createdAt_);
    } else if (state_ == State::Playing) {
        elapsed_ += dt;
    } else {
        return;
    }
    bool playing = false;
    // By index: a callback may complete this sequence, which ends every entry.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Tween& t = *entries_[i].tween;
        if (t.state_ != Tween::State::Nested)
            continue;
        // Before an entry's start the play time is negative; Goto then reports Waiting, which
        // still counts as playing.
        if (t.Settle(t.Goto(elapsed_ - entries_[i].at)))
            playing = true;
    }
    if (!playing && state_ == State::Playing)
        state_ = State::Done;
}

void Sequence::Reset() {
    id_ = 0;
    state_ = State::Free;
    createdAt_ = 0.0;
    elapsed_ = 0.0;
    lastJoinAt_ = 0.0;
    // Drops the pointers only, so the tweens must be released before this call.
    entries_.clear();
}

}  // namespace engine
