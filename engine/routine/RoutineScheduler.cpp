#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/memory/ObjectStorage.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// Frame times are sums of float steps; this keeps a wait of 0.3 s at 1/60 s
// frames at 18 frames instead of 19.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Coroutine frames live in the scene objects' pooled storage (ObjectStorage.h):
// a frame's block is kept for the next frame of its size class when its routine
// ends. The storage is never destroyed (a routine may end while statics are).
void* Routine::promise_type::operator new(std::size_t size) {
    void* frame = ObjectStorage::Allocate(size);
    if (frame == nullptr)
        throw std::bad_alloc();
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t) noexcept {
    ObjectStorage::Free(frame);
}

// Runs while the exception is being handled, so the bare throw raises it again to read its
// message. On return the coroutine reaches its final suspend, and Step finishes it like one that
// ended normally.
void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("timed routine ended by an exception: " + what);
}

// Entries are reused under new ids, so an old handle fails the id comparison instead of reporting
// on a stranger's routine. The entry belongs to the scheduler, which must still exist when this is
// asked.
bool RoutineHandle::IsRunning() const {
    return entry_ != nullptr && id_ != 0 && entry_->id == id_;
}

void BeginWait(RoutineEntry* entry, WaitKind kind, double seconds, bool (*test)(const void*),
               const void* testObject) {
    RoutineScheduler& s = *entry->scheduler;
    entry->wait = kind;
    entry->resumeAt = s.now_ + seconds;
    entry->test = test;
    entry->testObject = testObject;
    entry->suspendedInFrame = s.frame_;
}

RoutineScheduler::~RoutineScheduler() {
    for (RoutineEntry* e : order_) {
        if (e->id != 0 && e->coroutine)
            e->coroutine.destroy();
    }
}

void RoutineScheduler::Reserve(std::size_t routines) {
    const std::size_t total = storage_.size() + routines;
    storage_.reserve(total);
    free_.reserve(total);
    order_.reserve(order_.size() + routines);
    for (std::size_t i = 0; i < routines; ++i) {
        storage_.push_back(std::make_unique<RoutineEntry>());
        free_.push_back(storage_.back().get());
    }
}

RoutineEntry* RoutineScheduler::NewEntry() {
    // A reused entry is reset first, or an old stopRequested would end the new routine after its
    // first step.
    if (!free_.empty()) {
        RoutineEntry* e = free_.back();
        free_.pop_back();
        *e = RoutineEntry{};
        return e;
    }
    storage_.push_back(std::make_unique<RoutineEntry>());
    return storage_.back().get();
}

void RoutineScheduler::Link(RoutineEntry& e, RoutineOwner& owner) {
    e.owner = &owner;
    e.previousOfOwner = owner.lastRoutine_;
    e.nextOfOwner = nullptr;
    (owner.lastRoutine_ != nullptr ? owner.lastRoutine_->nextOfOwner : owner.firstRoutine_) = &e;
    owner.lastRoutine_ = &e;
    ++owner.routineCount_;
}

void RoutineScheduler::Unlink(RoutineEntry& e) {
    RoutineOwner& owner = *e.owner;
    (e.previousOfOwner != nullptr ? e.previousOfOwner->nextOfOwner : owner.firstRoutine_) =
        e.nextOfOwner;
    (e.nextOfOwner != nullptr ? e.nextOfOwner->previousOfOwner : owner.lastRoutine_) =
        e.previousOfOwner;
    --owner.routineCount_;
    e.owner = nullptr;
    e.previousOfOwner = nullptr;
    e.nextOfOwner = nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, RoutineOwner* owner) {
    RoutineEntry* e = NewEntry();
    e->coroutine = routine.Release();
    Link(*e, *owner);
    e->id = nextId_++;
    e->scheduler = this;
    e->coroutine.promise().entry = e;
    order_.push_back(e);
    const RoutineHandle handle(e, e->id);
    Step(*e);
    return handle;
}

void RoutineScheduler::Step(RoutineEntry& e) {
    e.running = true;
    e.wait = WaitKind::None;
    e.coroutine.resume();
    e.running = false;
    // A stop asked for during the step is carried out here, since a coroutine frame cannot be
    // destroyed while it is executing.
    if (e.coroutine.done() || e.stopRequested)
        Finish(e);
}

void RoutineScheduler::Finish(RoutineEntry& e) {
    if (e.id == 0)
        return;
    Routine::Handle h = e.coroutine;
    e.id = 0;
    e.coroutine = {};
    Unlink(e);
    needsCompact_ = true;
    h.destroy();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (!IsRunning(handle))
        return;
    RoutineEntry& e = *handle.Entry();
    if (e.running) {
        e.stopRequested = true;
    } else {
        Finish(e);
    }
}

void RoutineScheduler::StopAll(RoutineOwner* owner) {
    for (RoutineEntry* e = owner->firstRoutine_; e != nullptr;) {
        RoutineEntry* next = e->nextOfOwner;  // Finish takes e off the chain
        if (e->running) {
            e->stopRequested = true;
        } else {
            Finish(*e);
        }
        e = next;
    }
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    return handle.IsRunning();
}

bool RoutineScheduler::IsDue(const RoutineEntry& e) const {
    // A wait begun in frame 7 is first looked at in frame 8, even one of zero seconds.
    if (e.suspendedInFrame >= frame_)
        return false;
    switch (e.wait) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return now_ + kTimeEpsilon >= e.resumeAt;
        case WaitKind::Until:
            // The test object is the awaiter inside the suspended coroutine frame, so it lives as
            // long as the wait does.
            return e.test(e.testObject);
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    // Index loop: routines started meanwhile are appended and are not due this frame.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        RoutineEntry& e = *order_[i];
        if (e.id == 0 || e.running || e.stopRequested)
            continue;
        if (IsDue(e))
            Step(e);
    }
    // Compacting during the loop would shift entries under the index and skip some.
    Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_)
        return;
    needsCompact_ = false;
    std::size_t out = 0;
    for (RoutineEntry* e : order_) {
        if (e->id != 0) {
            // Live entries slide down in order, so ids 4, 0, 6 become 4, 6 and start order holds.
            order_[out++] = e;
        } else {
            free_.push_back(e);
        }
    }
    order_.resize(out);
}

std::size_t RoutineScheduler::Count() const {
    // Ended routines can still be listed until the next compaction, so the size of order_ would
    // count too many.
    return static_cast<std::size_t>(std::count_if(
        order_.begin(), order_.end(), [](const RoutineEntry* e) { return e->id != 0; }));
}

}  // namespace engine
