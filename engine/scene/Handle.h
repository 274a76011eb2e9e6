// Handle<T>: a weak reference to a scene object, transform, component or asset
// that reads as null once its target has been destroyed.
//
// Copying a handle costs one counter increment; no allocation happens after the
// target's first handle. Comparing and testing a handle never touches the target.
#pragma once

#include <type_traits>
#include <utility>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    Handle(const Handle& other) : ptr_(other.ptr_), block_(other.block_) { Retain(); }
    Handle(Handle&& other) noexcept
        : ptr_(std::exchange(other.ptr_, nullptr)), block_(std::exchange(other.block_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}
    ~Handle() { Release(); }

    Handle& operator=(const Handle& other) {
        if (this != &other) {
            Release();
            ptr_ = other.ptr_;
            block_ = other.block_;
            Retain();
        }
        return *this;
    }
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Release();
            ptr_ = std::exchange(other.ptr_, nullptr);
            block_ = std::exchange(other.block_, nullptr);
        }
        return *this;
    }
    Handle& operator=(T* target) {
        Reset(target);
        return *this;
    }
    Handle& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    T* Get() const { return block_ != nullptr && block_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    void Reset(T* target) {
        Release();
        if (target != nullptr) {
            ptr_ = target;
            block_ = static_cast<const Object*>(target)->AcquireWeakBlock();
            ++block_->refs;
        }
    }
    void Retain() {
        if (block_ != nullptr)
            ++block_->refs;
    }
    void Release() {
        if (block_ != nullptr && --block_->refs == 0)
            delete block_;
        block_ = nullptr;
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
    WeakBlock* block_ = nullptr;
};

}  // namespace engine
