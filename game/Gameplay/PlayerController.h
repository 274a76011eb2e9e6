// The running character: runs forward along world +z at a constant speed, is placed
// sideways when told, shows the tool model it holds and drives the character's
// animation controller through six parameters whose ids are computed once.
#pragma once

#include "engine/platform/Hash.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/Common/IResetable.h"
#include "game/Gameplay/ToolTypes.h"

namespace engine {
class AnimationController;
}

class PlayerController : public engine::Component, public IResetable {
    ENGINE_COMPONENT(PlayerController)

    void Reflect(engine::FieldVisitor& v) override;

    // "Run", then the forward routine.
    void StartMoving();
    // "Idle", then every routine of this component stops, the forward one included.
    void StopMoving();
    // StopMoving, "Tool" = -1, "Death".
    void Die();
    // "Hit" for the final blow on a wall, "DefaultHit" for a regular one.
    void Hit(bool final);
    void ActivateTool(ToolTypes type, bool value);
    void SetSpeed(float speed) { _speed = speed; }
    void SetX(float x);
    // Stops, stands at (2.5, 1, 2) and shows the bare hand.
    void ResetObj() override;

    ToolTypes CurrentTool() const { return _curType; }
    float Speed() const { return _speed; }

protected:
    void OnCreate() override;

private:
    // The "Tool" animation value of a tool type (not its ToolTypes number).
    static int ToolAnimationValue(ToolTypes type);
    engine::SceneObject* ModelOf(ToolTypes type) const;
    // The first animation controller on the character or its active descendants, looked up
    // at every call; without one the parameter calls do nothing.
    engine::AnimationController* Animator() const;
    void SetTrigger(int id) const;
    void SetInteger(int id, int value) const;
    void Move(engine::Vec3 dir);
    engine::Routine UpdateMove();

    float _speed = 0.f;
    engine::Handle<engine::SceneObject> _axe;
    engine::Handle<engine::SceneObject> _hammer;
    engine::Handle<engine::SceneObject> _ram;
    ToolTypes _curType = ToolTypes::Hand;
    int _runHash = engine::StableHash("Run");
    int _idleHash = engine::StableHash("Idle");
    int _hitHash = engine::StableHash("Hit");
    int _hitIndexHash = engine::StableHash("Tool");
    int _deathHash = engine::StableHash("Death");
    int _defaultHitHash = engine::StableHash("DefaultHit");
    engine::Transform* _transform = nullptr;
};
