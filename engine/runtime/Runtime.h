// The frame loop. One Frame(dt), in this order:
//   1. the pointer state and the typed text for the frame are sampled, then the
//      pointer is routed to the pointer notifications (the pointer routing stage);
//   2. zero or more fixed physics steps: the physics-step hooks, then the world
//      step with its contact and trigger reports (the physics system's job);
//   3. start hooks of components not yet started, then every frame tick, in
//      scene order;
//   4. timed routines whose wait is over resume, in start order;
//   5. tweens advance;
//   6. queued destructions are carried out, then the frame is presented.
// Steps 1 to 5 run as one pass of the scene (Scene::Pass): a hook that flushes
// or unloads the scene frees nothing under them.
// Fixed steps follow an accumulator: game time is split into steps of the
// scene's fixed step length, at most kMaxStepsPerFrame per frame (the rest of a
// long frame is dropped so a stall does not snowball).
// A frame runs in its scene's session context (Scene::Context()): game time and
// the pointer it samples are that session's.
#pragma once

#include <cstdint>

#include "engine/scene/Scene.h"

namespace engine {

// A system the frame loop advances once per frame (pointer routing, tweens, drawing).
class FrameStage {
public:
    virtual ~FrameStage() = default;
    virtual void Advance(float dt) = 0;
};

// The physics world: one fixed step including the delivery of its reports.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void Step(float step) = 0;
};

class Runtime {
public:
    static constexpr int kMaxStepsPerFrame = 8;

    explicit Runtime(Scene& scene);

    void SetPointerRouting(FrameStage* routing) { pointerRouting_ = routing; }
    void SetPhysics(PhysicsStepper* physics) { physics_ = physics; }
    void SetTweens(FrameStage* tweens) { tweens_ = tweens; }
    void SetPresenter(FrameStage* presenter) { presenter_ = presenter; }

    void Frame(float dt);
    // Takes over the game time and frame count of a runtime whose scene this one's
    // replaces (a content reload), so time goes on instead of starting again.
    void ContinueFrom(const Runtime& earlier);

    Scene& GetScene() { return scene_; }
    double Now() const { return now_; }
    std::uint64_t FrameCount() const { return frame_; }

private:
    void RunSteps(float dt);  // 1 to 5

    Scene& scene_;
    FrameStage* pointerRouting_ = nullptr;
    PhysicsStepper* physics_ = nullptr;
    FrameStage* tweens_ = nullptr;
    FrameStage* presenter_ = nullptr;
    double now_ = 0.0;
    double accumulator_ = 0.0;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
