/*
 * Numbers objects from one counter, starting at 1, and manages the liveness block shared with
 * handles.
 */
#include "engine/scene/Object.h"

namespace engine {
namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : id_(g_nextInstanceId++) {}

Object::Object(const Object&) : LogContext(), id_(g_nextInstanceId++) {}

// With two handles left, refs drops from 3 to 2 and the last handle frees the block.
Object::~Object() {
    if (block_ != nullptr) {
        block_->alive = false;
        if (--block_->refs == 0)
            delete block_;
    }
}

WeakBlock* Object::AcquireWeakBlock() const {
    if (block_ == nullptr) {
        block_ = new WeakBlock;
        block_->refs = 1;  // the object's own reference
    }
    return block_;
}

}  // namespace engine
