// A sequence: tweens nested on one timeline that plays them together.
//
// Joining rule: before the sequence's first update, Join nests a tween at the
// start time of the previously joined tween plus the joined tween's own delay
// (the first one at its delay), so delays add up in join order; an endless loop
// count becomes a single play, finite counts stay. From the first update on a
// join is refused and the tween runs on its own. An empty sequence is discarded
// at its first update. A sequence ends when every nested tween has played out.
// Complete() jumps every nested tween to its end (start values not read yet are
// read first) and ends the sequence. Killing tweens by target does not reach
// nested tweens. Pooled like tweens: a Sequence& is good until the end of the
// frame; keep a SequenceHandle for longer.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Tween;
class TweenSystem;

class Sequence {
public:
    Sequence() = default;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    // Whether the tween was nested; a refused tween goes on running on its own.
    bool Join(Tween& tween);
    void Complete();
    // Not yet played out, completed or discarded.
    bool IsActive() const;
    std::uint64_t Id() const { return id_; }

private:
    friend class TweenSystem;

    enum class State : std::uint8_t { Free, Waiting, Playing, Done };
    struct Entry {
        Tween* tween = nullptr;
        double at = 0.0;  // start time on the sequence's timeline
    };

    void Begin(std::uint64_t id, double now);
    void Advance(double now, float dt);
    void Reset();

    std::uint64_t id_ = 0;
    State state_ = State::Free;
    double createdAt_ = 0.0;
    double elapsed_ = 0.0;
    double lastJoinAt_ = 0.0;
    std::vector<Entry> entries_;
};

}  // namespace engine
