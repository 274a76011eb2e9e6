// The tweens of one scene: a pool of tweens and sequences advanced once per frame.
//
// One per scene, as a scene extension (scene.Extension<TweenSystem>()); the frame
// loop advances it after the timed routines (Runtime::SetTweens). Advance updates
// the tweens that run on their own in the order they were made, then the
// sequences in the order they were made; tweens and sequences made during the
// update (from callbacks) join in with no time elapsed. Ended ones are collected
// after the update and their slots reused, so a steady number of tweens allocates
// nothing per frame. Tweens of destroyed targets end quietly (no callback).
// Killing by target scans the running tweens (linear in their number). A layout
// rectangle and its object's transform are one target (anchored position,
// position, rotation and scale tweens of the same object); an image is a target
// of its own.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/memory/ObjectStorage.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Scene;

class TweenSystem final : public FrameStage {
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void Advance(float dt) override;

    // `to` is a position, a scale, or Euler angles in degrees for rotations.
    Tween& TransformTween(Transform& target, TweenProperty property, Vec3 to, float duration,
                          RotateMode mode = RotateMode::Fast);
    Tween& AnchorTween(RectTransform& target, Vec2 to, float duration);
    Tween& ColorTween(Image& target, Color to, float duration);
    Sequence& NewSequence();

    // Kills every tween on its own whose target this is, without completing it;
    // returns how many.
    int Kill(const Transform& target);
    int Kill(const Image& target);

    // Tweens on their own that are still active (nested ones not counted).
    std::size_t RunningCount() const;
    // Tweens ever made by the pool (grows to the most in use at once).
    std::size_t PoolSize() const { return tweenStore_.size(); }

private:
    friend class Sequence;

    // Tweens and sequences at once that the lists have room for from the start
    // (more than the game runs at once); past that they grow with the store.
    static constexpr std::size_t kTweenRoom = 64;

    Tween& Acquire(TweenProperty property, RotateMode mode, float duration);
    int KillKey(const void* key);
    void Release(Tween& tween);
    void Collect();

    // Stable addresses, stored close together, in pooled storage (ObjectStorage.h);
    // the lists keep room for every tween and sequence made, so that a frame
    // allocates nothing once as many have run at once as do now.
    std::deque<Tween, StorageAllocator<Tween>> tweenStore_;
    std::vector<Tween*> freeTweens_;
    std::vector<Tween*> running_;
    std::deque<Sequence, StorageAllocator<Sequence>> sequenceStore_;
    std::vector<Sequence*> freeSequences_;
    std::vector<Sequence*> sequences_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine
