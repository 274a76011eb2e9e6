// Base of everything the scene and the content hold: scene objects, transforms,
// components and assets.
//
// Guarantees: every object gets a creation number (InstanceId) from the session
// context current when it is made (SessionContext.h; a scene makes its own
// current while it makes objects). Within a session the numbers only grow, so
// sorting by them is sorting by creation order, and they are the same whatever
// other sessions of the process make. Weak handles
// (Handle<T>) observe an object through a small shared block that the object
// marks dead when it is destroyed; the block is taken once, the first time a
// handle to the object is made, and given back when the object and all its
// handles are gone. Blocks come from a pool that keeps every block it was given
// back for the next (carved 256 at a time, never returned), so handles to new
// objects allocate nothing once as many blocks have been in use at once.
// Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

namespace engine {

struct WeakBlock {
    int refs = 0;  // handles plus one for the living object
    bool alive = true;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    // Makes sure `count` blocks can be handed out without carving more.
    static void Reserve(std::size_t count);
};

class Object : public LogContext {
public:
    Object();
    // A copy is a new object: fresh creation number, no handles.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint64_t InstanceId() const { return id_; }
    // The name shown in log context lines and scene dumps.
    std::string_view LogName() const override = 0;

    // Shared liveness block for handles; created on first use.
    WeakBlock* AcquireWeakBlock() const;

private:
    std::uint64_t id_;
    mutable WeakBlock* block_ = nullptr;
};

}  // namespace engine
