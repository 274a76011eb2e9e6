// Timed routines: resumable tasks owned by a component, written as C++20 coroutines.
//
//   engine::Routine Blink() {
//       for (;;) { Toggle(); co_await engine::WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink());
//
// The first step runs at once inside StartRoutine. A routine then waits for one
// of: NextFrame{} (the next frame), WaitSeconds{t} (until game time has advanced
// by t since the wait began), WaitUntil{predicate} (the first frame in which the
// predicate holds, checked once per frame). A wait that begins in frame F ends at
// the earliest in frame F + 1; waiting routines resume in the routine phase of the
// frame, in the order they were started. The scheduler (RoutineScheduler.h) owns
// the coroutine frames; waits allocate nothing, and a frame's memory comes from
// the scene objects' pooled storage (ObjectStorage.h) and goes back to it when its
// routine ends (main thread only), so starting routines again and again allocates
// nothing once as many have run at once as do now.
//
// Lifecycle: a routine belongs to the component that started it and runs only
// while that component is enabled on an active object. Disabling the component
// (its enabled flag) or deactivating its object or an ancestor stops all of its
// routines at once, for good: enabling it again resumes none of them. Destroying
// it stops them when the destruction is carried out at the end of the frame, so
// a routine due in that frame still takes its step. Starting a routine on a disabled component or
// an inactive object is refused with a warning (a null handle); a creation hook may start routines,
// as the component counts as enabled then unless it was authored disabled. A step that disables or
// destroys its own component runs to its end first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/compat/Coroutine.h"

namespace engine {

struct RoutineEntry;

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(compat::coroutine_handle<promise_type>::from_promise(*this));
        }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = compat::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, Until };

// Records a wait on the routine's scheduler entry (RoutineScheduler.cpp).
void BeginWait(RoutineEntry* entry, WaitKind kind, double seconds, bool (*test)(const void*),
               const void* testObject);

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        BeginWait(h.promise().entry, WaitKind::NextFrame, 0.0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds = 0.f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        BeginWait(h.promise().entry, WaitKind::Seconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        BeginWait(
            h.promise().entry, WaitKind::Until, 0.0,
            [](const void* self) {
                return static_cast<bool>(static_cast<const WaitUntil*>(self)->predicate());
            },
            this);
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

// Identifies one started routine; reads as stopped once the routine has ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineEntry* entry, std::uint64_t id) : entry_(entry), id_(id) {}
    bool IsRunning() const;
    explicit operator bool() const { return id_ != 0; }
    void Reset() { *this = RoutineHandle{}; }
    RoutineEntry* Entry() const { return entry_; }
    std::uint64_t Id() const { return id_; }

private:
    RoutineEntry* entry_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace engine
