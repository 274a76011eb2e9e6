/*
 * Numbers objects from the current session and manages the weak blocks that handles share with
 * them. An object takes its block on the first AcquireWeakBlock and holds one reference itself;
 * whoever drops the last reference, object or handle, gives the block back to a free list.
 * operator new pops that list, and Carve refills it.
 */
#include "engine/scene/Object.h"

#include <new>

#include "engine/context/SessionContext.h"

namespace engine {
namespace {

union FreeWeakBlock {
    FreeWeakBlock* next;
    alignas(WeakBlock) unsigned char block[sizeof(WeakBlock)];
};
constexpr std::size_t kWeakBlocksPerCarve = 256;
// Blocks given back, for the next handles. Never destroyed: handles may be
// released while statics are destroyed at exit.
FreeWeakBlock* g_freeWeakBlocks = nullptr;
std::size_t g_freeWeakBlockCount = 0;

void Carve() {
    auto* carved =
        static_cast<FreeWeakBlock*>(::operator new(kWeakBlocksPerCarve * sizeof(FreeWeakBlock)));
    for (std::size_t i = 0; i < kWeakBlocksPerCarve; ++i) {
        carved[i].next = g_freeWeakBlocks;
        g_freeWeakBlocks = &carved[i];
    }
    g_freeWeakBlockCount += kWeakBlocksPerCarve;
}
}  // namespace

void* WeakBlock::operator new(std::size_t) {
    if (g_freeWeakBlocks == nullptr)
        Carve();
    FreeWeakBlock* block = g_freeWeakBlocks;
    g_freeWeakBlocks = block->next;
    --g_freeWeakBlockCount;
    return block;
}

void WeakBlock::operator delete(void* block, std::size_t) noexcept {
    auto* freed = static_cast<FreeWeakBlock*>(block);
    freed->next = g_freeWeakBlocks;
    g_freeWeakBlocks = freed;
    ++g_freeWeakBlockCount;
}

// Carves in steps of 256: with an empty pool, a count of 600 takes three carves and leaves 768
// blocks free.
void WeakBlock::Reserve(std::size_t count) {
    while (g_freeWeakBlockCount < count)
        Carve();
}

Object::Object() : id_(SessionContext::Current().NextObjectNumber()) {}

Object::Object(const Object&) : LogContext(), id_(SessionContext::Current().NextObjectNumber()) {}

Object::~Object() {
    if (block_ != nullptr) {
        // Marked dead before the object's reference is dropped, since remaining handles read alive
        // to return null.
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
