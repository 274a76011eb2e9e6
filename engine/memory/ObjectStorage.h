// Pooled storage for scene objects and components, and storage set aside at load
// for the copies of templates that the game makes while it plays.
//
// Scene objects, components and the lists of an object's components and
// children take their memory from one pool of blocks (BlockPool.h: size
// classes, a block given back is kept for the next request of its class, never
// returned to the system), so an object made where one of its size went before
// takes nothing from the system. A StorageReserve holds blocks aside for the
// copies of one template (Scene::ReserveCopies fills it at load from the
// template's shape: its objects, their components by their classes' sizes, their
// lists); while a copy of that template is made the reserve is drawn on first
// (ObjectStorage::Drawing), so copies made in play take the blocks set aside for
// them at load and nothing from the system, however much a level took from the
// pool since. Blocks go back to the pool when their object goes. Main thread
// only; the pool lives as long as the program (objects may go while statics are
// destroyed at exit). Under AddressSanitizer every request goes to the system
// and nothing is held, so that the sanitizer sees each object's life.
#pragma once

#include <array>
#include <cstddef>
#include <new>

#include "engine/platform/BlockPool.h"

namespace engine {

class StorageReserve {
public:
    StorageReserve() = default;
    StorageReserve(const StorageReserve&) = delete;
    StorageReserve& operator=(const StorageReserve&) = delete;
    ~StorageReserve();

    // Sets `count` more blocks of `size` bytes aside (taking them from the pool).
    void Hold(std::size_t size, std::size_t count);
    // Blocks of `size` bytes set aside and not yet drawn.
    std::size_t Held(std::size_t size) const;

private:
    friend class ObjectStorage;
    struct Block {
        Block* next;
    };
    std::array<Block*, BlockPool::kClassCount> free_{};
    std::array<std::size_t, BlockPool::kClassCount> counts_{};
};

class ObjectStorage {
public:
    // A block of at least `size` bytes: from the reserve being drawn on, when it
    // holds one of that class, else from the pool.
    static void* Allocate(std::size_t size);
    static void Free(void* block);

    // While it lives, Allocate draws on `reserve` first (scopes nest).
    class Drawing {
    public:
        explicit Drawing(StorageReserve* reserve);
        ~Drawing();
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

    private:
        StorageReserve* previous_;
    };
};

// A standard allocator over the storage, for the lists scene objects keep.
template <class T>
struct StorageAllocator {
    using value_type = T;
    StorageAllocator() = default;
    template <class U>
    StorageAllocator(const StorageAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* p = ObjectStorage::Allocate(n * sizeof(T));
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { ObjectStorage::Free(p); }
    template <class U>
    bool operator==(const StorageAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
