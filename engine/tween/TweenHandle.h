// Weak references to pooled tweens and sequences that may be kept across frames.
//
// A handle remembers the object and the id it had when the handle was made; it
// reads as null once that tween or sequence has ended (completed, killed,
// discarded) and its slot may have been handed out again. A handle must not
// outlive the scene whose tween system made its target.
#pragma once

#include <cstdint>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class PooledHandle {
public:
    PooledHandle() = default;
    PooledHandle(T& target) : target_(&target), id_(target.Id()) {}

    T* Get() const { return target_ != nullptr && Alive() ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = PooledHandle{}; }

private:
    bool Alive() const { return target_->Id() == id_ && id_ != 0 && target_->IsActive(); }

    T* target_ = nullptr;
    std::uint64_t id_ = 0;
};

using TweenHandle = PooledHandle<Tween>;
using SequenceHandle = PooledHandle<Sequence>;

}  // namespace engine
