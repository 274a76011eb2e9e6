#include "engine/runtime/Runtime.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/runtime/Time.h"

namespace engine {

Runtime::Runtime(Scene& scene) : scene_(scene) {
    const ContextScope bound(scene_.Context());
    Time::SetFrame(0.0, 0.f, 0);
    Time::SetFixedDelta(scene.Settings().fixedStep);
    scene_.Routines().SetClock(0.0, 0);
}

void Runtime::ContinueFrom(const Runtime& earlier) {
    const ContextScope bound(scene_.Context());
    now_ = earlier.now_;
    frame_ = earlier.frame_;
    accumulator_ = 0.0;
    Time::SetFrame(now_, 0.f, frame_);
    scene_.Routines().SetClock(now_, frame_);
}

void Runtime::Frame(float dt) {
    const ContextScope bound(scene_.Context());
    dt = std::max(dt, 0.f);
    ++frame_;
    {
        // Steps 1 to 5 are one pass: what a hook destroys goes at step 6 at the latest.
        const Scene::Pass pass(scene_);
        RunSteps(dt);
    }
    scene_.FlushDestroyed();
    if (presenter_ != nullptr)
        presenter_->Advance(dt);
}

void Runtime::RunSteps(float dt) {
    now_ += dt;
    Time::SetFrame(now_, dt, frame_);
    scene_.Routines().SetClock(now_, frame_);

    Input::BeginFrame();
    TextInput::BeginFrame();
    if (pointerRouting_ != nullptr)
        pointerRouting_->Advance(dt);

    const float step = scene_.Settings().fixedStep;
    Time::SetFixedDelta(step);
    accumulator_ += dt;
    int steps = 0;
    // The small tolerance keeps a 1/50 s frame from skipping a 0.02 s step to rounding.
    while (accumulator_ + 1e-7 >= step && steps < kMaxStepsPerFrame) {
        Time::SetDelta(step);
        scene_.RunPhysicsStepHooks(step);
        if (physics_ != nullptr)
            physics_->Step(step);
        accumulator_ -= step;
        ++steps;
    }
    if (steps == kMaxStepsPerFrame)
        accumulator_ = std::min(accumulator_, static_cast<double>(step));
    Time::SetDelta(dt);

    scene_.RunStartsAndTicks(dt);
    scene_.Routines().ResumeDue();
    if (tweens_ != nullptr)
        tweens_->Advance(dt);
}

}  // namespace engine
