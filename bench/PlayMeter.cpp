/*
 * Reads the clock and the running totals of allocations and Bullet steps at points around a frame,
 * and adds the differences to the figures of the key picked before that frame. BeforeInput,
 * BeforeFrame, AfterFrame and FrameDone have to run in that order, because an interval starts from
 * what an earlier call left in the members. Stack tracing goes through variables of this file and
 * one allocation listener, so meters alive at the same time would share them.
 */
#include "bench/PlayMeter.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bench {
namespace {

// Stacks of the allocations of the frame running now, when tracing.
constexpr int kDepth = 40;
constexpr int kKept = 16;
struct Stack {
    void* pcs[kDepth];
    int depth = 0;
};
// Fixed storage, because KeepStack runs during an allocation and must not cause another one.
Stack g_stacks[kKept];
int g_kept = 0;
bool g_capturing = false;
// Stacks still to be printed over the whole run; at zero no further frame is captured.
long g_traceLeft = 0;
Cause g_traced = Cause::Other;

// Keeps the first kKept stacks of a frame and drops later ones, so a frame with 20 allocations is
// printed as 16.
void KeepStack(AllocPath) {
    if (g_capturing && g_kept < kKept) {
        g_stacks[g_kept].depth = backtrace(g_stacks[g_kept].pcs, kDepth);
        ++g_kept;
    }
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

PlayFigures& PlayFigures::operator+=(const PlayFigures& o) {
    frames += o.frames;
    gameSeconds += o.gameSeconds;
    inputSeconds += o.inputSeconds;
    frameSeconds += o.frameSeconds;
    bulletSeconds += o.bulletSeconds;
    sweepSeconds += o.sweepSeconds;
    recordSeconds += o.recordSeconds;
    bulletSteps += o.bulletSteps;
    sweeps += o.sweeps;
    for (std::size_t i = 0; i < kCauses; ++i) {
        framesBy[i] += o.framesBy[i];
        allocationsBy[i] += o.allocationsBy[i];
        allocatingFramesBy[i] += o.allocatingFramesBy[i];
    }
    bulletAllocations += o.bulletAllocations;
    toolAllocations += o.toolAllocations;
    floor += o.floor;
    return *this;
}

std::uint64_t PlayFigures::Allocations() const {
    std::uint64_t n = 0;
    for (std::uint64_t a : allocationsBy)
        n += a;
    return n;
}

double PlayFigures::SpeedOverRealTime() const {
    // 60 frames of 1/60 s simulated in 0.01 s give 100; with no time measured the answer is 0
    // instead of a division by zero.
    return SimSeconds() > 0.0 ? gameSeconds / SimSeconds() : 0.0;
}

double PlayFigures::FrameOverBullet() const {
    return bulletSeconds > 0.0 ? frameSeconds / bulletSeconds : 0.0;
}

PlayMeter::PlayMeter(float dt, std::function<int()> key) : dt_(dt), key_(std::move(key)) {
    if (const char* trace = std::getenv("BENCH_ALLOC_TRACE")) {
        // Text that is not a number gives 0, which leaves capturing off.
        g_traceLeft = std::strtol(trace, nullptr, 10);
        if (const char* cause = std::getenv("BENCH_ALLOC_CAUSE")) {
            for (std::size_t i = 0; i < kCauses; ++i) {
                // A name that matches no cause leaves g_traced as it was.
                if (std::string_view(cause) == CauseName(static_cast<Cause>(i)))
                    g_traced = static_cast<Cause>(i);
            }
        }
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder now, not inside a measured frame
        SetAllocationListener(KeepStack);
    }
}

PlayMeter::~PlayMeter() {
    SetAllocationListener(nullptr);
}

void PlayMeter::BeforeInput() {
    // The key is asked before the first count and clock reading, so its cost is in no figure.
    current_ = key_();
    a0_ = CountAllocations();
    t0_ = Clock::now();
}

void PlayMeter::BeforeFrame() {
    causes_.BeforeFrame();
    g_kept = 0;
    g_capturing = g_traceLeft > 0;
    b1_ = BulletStepTotals();
    a1_ = CountAllocations();
    // Read last here and first in AfterFrame, so the counting calls stay out of the frame time.
    // The input interval ends here as well and so includes the calls above.
    t1_ = Clock::now();
}

void PlayMeter::AfterFrame() {
    t2_ = Clock::now();
    a2_ = CountAllocations();
    b2_ = BulletStepTotals();
    g_capturing = false;
    // The cause is known only once the frame has run, so stacks are captured in every frame while
    // tracing and left unprinted when the cause is another one.
    cause_ = causes_.AfterFrame();
    if (cause_ == g_traced && g_kept > 0 && g_traceLeft > 0) {
        std::fprintf(stderr, "-- %d allocation(s) in a '%s' frame (key %d):\n", g_kept,
                     CauseName(cause_), current_);
        for (int i = 0; i < g_kept && g_traceLeft > 0; ++i, --g_traceLeft) {
            std::fprintf(stderr, "allocation %d:\n", i + 1);
            // backtrace_symbols_fd writes straight to the descriptor; text still buffered in
            // stderr would come out after it.
            std::fflush(stderr);
            // Past the counter's own two frames; the game's frame lies well within 24.
            const int skip = std::min(2, g_stacks[i].depth);
            backtrace_symbols_fd(g_stacks[i].pcs + skip, std::min(24, g_stacks[i].depth - skip),
                                 STDERR_FILENO);
        }
    }
    a3_ = CountAllocations();  // the bookkeeping's count starts here
    t3_ = Clock::now();
}

void PlayMeter::FrameDone() {
    if (current_ < 0)
        return;  // a frame the key leaves out
    const Clock::time_point t4 = Clock::now();
    const AllocationCounts a4 = CountAllocations();
    // Keys may come in any order: a first key of 3 makes four entries, with 0 to 2 left at zero.
    // The growth comes after t4 and a4, so it is not counted as bookkeeping.
    if (static_cast<std::size_t>(current_) >= byKey_.size())
        byKey_.resize(static_cast<std::size_t>(current_) + 1);
    PlayFigures& f = byKey_[static_cast<std::size_t>(current_)];
    const auto cause = static_cast<std::size_t>(cause_);
    const AllocationCounts game = a2_ - a1_;
    ++f.frames;
    f.gameSeconds += dt_;
    f.inputSeconds += Seconds(t1_ - t0_);
    f.frameSeconds += Seconds(t2_ - t1_);
    f.recordSeconds += Seconds(t4 - t3_);
    f.bulletSeconds += static_cast<double>(b2_.nanoseconds - b1_.nanoseconds) * 1e-9;
    f.bulletSteps += b2_.steps - b1_.steps;
    f.sweepSeconds += static_cast<double>(b2_.sweepNanoseconds - b1_.sweepNanoseconds) * 1e-9;
    f.sweeps += b2_.sweeps - b1_.sweeps;
    ++f.framesBy[cause];
    f.allocationsBy[cause] += game.Total();
    // Counts frames, not allocations: a frame with 5 allocations adds 5 to the line above and 1
    // here.
    f.allocatingFramesBy[cause] += game.Total() > 0 ? 1 : 0;
    f.bulletAllocations += game.bullet;
    f.toolAllocations += (a1_ - a0_).Total() + (a4 - a3_).Total();
    const std::uint64_t steps = b2_.steps - b1_.steps;
    // The counter moves only for frames that stepped while a scene is set, so with 10 the 10th,
    // 20th and 30th such frames are sampled.
    if (floorScene_ != nullptr && steps > 0 && ++steppedFrames_ % floorEvery_ == 0) {
        f.floor.samples += 1;
        f.floor.steps += kTimedSteps;
        // Scaled up by the steps just added, so that seconds over steps gives a time per step.
        f.floor.floorSeconds += MeasureFloor(*floorScene_, floorStep_) * kTimedSteps;
        f.floor.inFrameSteps += steps;
        f.floor.inFrameSeconds += static_cast<double>(b2_.nanoseconds - b1_.nanoseconds) * 1e-9;
    }
}

void PlayMeter::SampleFloor(engine::Scene& scene, float step, int every) {
    // Only the pointer is kept: the scene must outlive the frames measured after this call.
    floorScene_ = &scene;
    floorStep_ = step;
    // At least 1, since FrameDone takes a remainder by it.
    floorEvery_ = std::max(every, 1);
}

}  // namespace bench
