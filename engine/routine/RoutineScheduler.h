// The scheduler behind timed routines: owns coroutine frames, resumes due ones in
// start order, and stops them by handle or by owner.
//
// Data: a list of entries in start order; finished entries are compacted away
// after each resume pass and their storage is reused, so a steady set of routines
// allocates nothing. Each owner (a RoutineOwner: the component) chains its own
// live entries in start order, so stopping or counting an owner's routines costs
// only what it has started, however many others run. Stopping a routine while it
// runs (it stops itself, or a call it makes stops it) takes effect when it next
// suspends: the current step runs to its end, then the routine is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class RoutineOwner;

struct RoutineEntry {
    Routine::Handle coroutine;
    RoutineOwner* owner = nullptr;
    RoutineEntry* previousOfOwner = nullptr;  // the owner's chain, in start order
    RoutineEntry* nextOfOwner = nullptr;
    std::uint64_t id = 0;  // 0 when the entry is free
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    bool (*test)(const void*) = nullptr;
    const void* testObject = nullptr;
    std::uint64_t suspendedInFrame = 0;
    bool running = false;
    bool stopRequested = false;
    class RoutineScheduler* scheduler = nullptr;
};

// What owns routines (a component): the chain of its live routines.
class RoutineOwner {
public:
    RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) = delete;
    RoutineOwner& operator=(const RoutineOwner&) = delete;

private:
    friend class RoutineScheduler;
    RoutineEntry* firstRoutine_ = nullptr;
    RoutineEntry* lastRoutine_ = nullptr;
    std::size_t routineCount_ = 0;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Game time and frame number that waits measure against; set by the frame loop.
    void SetClock(double now, std::uint64_t frame) {
        now_ = now;
        frame_ = frame;
    }
    double Now() const { return now_; }

    RoutineHandle Start(Routine routine, RoutineOwner* owner);
    // Room for `routines` more routines running at once than run now (their
    // entries and lists), made at load by services that know how many they may
    // run, so that starting them in play allocates nothing.
    void Reserve(std::size_t routines);
    void Stop(const RoutineHandle& handle);
    void StopAll(RoutineOwner* owner);
    bool IsRunning(const RoutineHandle& handle) const;
    // Resumes every routine whose wait is over, in start order.
    void ResumeDue();
    std::size_t Count() const;
    std::size_t CountOf(const RoutineOwner* owner) const { return owner->routineCount_; }

private:
    friend void BeginWait(RoutineEntry*, WaitKind, double, bool (*)(const void*), const void*);

    RoutineEntry* NewEntry();
    void Step(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    static void Link(RoutineEntry& entry, RoutineOwner& owner);
    static void Unlink(RoutineEntry& entry);
    bool IsDue(const RoutineEntry& entry) const;
    void Compact();

    std::vector<RoutineEntry*> order_;  // live entries in start order
    std::vector<std::unique_ptr<RoutineEntry>> storage_;
    std::vector<RoutineEntry*> free_;
    std::uint64_t nextId_ = 1;
    double now_ = 0.0;
    std::uint64_t frame_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
