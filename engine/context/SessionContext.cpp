#include "engine/context/SessionContext.h"

namespace engine {

SessionContext::~SessionContext() {
    // The last made first, while the ones made before it still stand.
    while (!made_.empty()) {
        Made last = std::move(made_.back());
        made_.pop_back();
        slots_[last.index] = nullptr;
        last.slot.reset();
    }
}

std::size_t SessionContext::NextSlotIndex() {
    static std::size_t next = 0;
    return next++;
}

SessionContext::SlotBase& SessionContext::Keep(std::size_t index, std::unique_ptr<SlotBase> slot) {
    if (slots_.size() <= index)
        slots_.resize(index + 1, nullptr);
    slots_[index] = slot.get();
    made_.push_back({index, std::move(slot)});
    return *made_.back().slot;
}

SessionContext& SessionContext::Process() {
    // Never destroyed: code may still log or release handles while statics go at exit.
    static SessionContext* const context = new SessionContext;
    return *context;
}

ContextScope::ContextScope(SessionContext& context)
    : context_(context), outer_(SessionContext::innermost_) {
    if (outer_ != nullptr)
        outer_->inner_ = this;
    SessionContext::innermost_ = this;
}

ContextScope::~ContextScope() {
    if (inner_ != nullptr)
        inner_->outer_ = outer_;
    else
        SessionContext::innermost_ = outer_;
    if (outer_ != nullptr)
        outer_->inner_ = inner_;
}

}  // namespace engine
