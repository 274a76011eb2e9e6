// The end-of-level sequence: at the final block the character and the fire stop,
// walls near the fire vanish, the character is hidden, the foam hose is shown and
// the camera rig gets "EOL"; every half second of holding the finger shrinks the
// fire one step, and after NumOfTaps steps the level is won.
#pragma once

#include <vector>

#include "engine/platform/Hash.h"
#include "engine/routine/Routine.h"
#include "game/Common/SceneSingleton.h"

namespace engine {
class AnimationController;
class Collider;
class ParticleEffect;
}  // namespace engine
class FollowingFire;

class EndOfLevelController : public SceneSingleton<EndOfLevelController> {
    ENGINE_COMPONENT(EndOfLevelController)

    void Reflect(engine::FieldVisitor& v) override;

    void StartEndOfLevel();
    bool isEndOfLevel() const { return isEndOfLevel_; }
    // How far the foam has come, 0 to 1: the steps done and the held time towards
    // the next, over NumOfTaps steps (for the HUD); 1 once the fire is out.
    float Progress() const { return progress_; }

    // Walls on this layer near the fire vanish when the sequence starts.
    static constexpr std::uint32_t kWallLayerMask = 1u << 10;
    static constexpr float kWallClearRadius = 10.f;
    // Room kept for the colliders found beside the fire (more than a level puts there).
    static constexpr std::size_t kNearFireRoom = 128;
    static constexpr float kStepSeconds = 0.5f;

protected:
    void OnCreate() override;

private:
    engine::Routine StartFoam(FollowingFire* followingFire);
    void EndSequence();
    void ShowTap(bool value) const;

    int _resetHash = engine::StableHash("Reset");
    int _EOLHash = engine::StableHash("EOL");
    engine::Handle<engine::AnimationController> _camController;
    engine::Handle<engine::Transform> _tool;
    engine::Handle<engine::ParticleEffect> _foam;
    std::int32_t NumOfTaps = 10;
    bool isEndOfLevel_ = false;
    bool started = false;
    float progress_ = 0.f;
    std::vector<engine::Collider*> nearFire_;  // the walls beside the fire, kept for its capacity
};
