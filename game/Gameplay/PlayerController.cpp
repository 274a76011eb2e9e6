/*
 * Moves and animates the character by two separate means. Position changes come from a per-frame
 * routine, from sideways placement and from the reset, all through the transform kept at creation.
 * Animation changes go through SetTrigger and SetInteger, which look the controller up on every
 * call and do nothing without one. The held tool links model and animation: switching it hides the
 * old model, shows the new one and writes the matching "Tool" value.
 */
#include "game/Gameplay/PlayerController.h"

#include "engine/physics/Physics.h"
#include "engine/render/AnimationController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"

void PlayerController::Reflect(engine::FieldVisitor& v) {
    v.Field("_axe", _axe, engine::kRequired);
    v.Field("_hammer", _hammer, engine::kRequired);
    v.Field("_ram", _ram, engine::kRequired);
}

void PlayerController::OnCreate() {
    // SetX, ResetObj and Move use this pointer unchecked, so none of them may be called before
    // creation.
    _transform = &GetTransform();
}

engine::AnimationController* PlayerController::Animator() const {
    return GetComponentInChildren<engine::AnimationController>();
}

void PlayerController::SetTrigger(int id) const {
    if (engine::AnimationController* animator = Animator())
        animator->SetTrigger(id);
}

void PlayerController::SetInteger(int id, int value) const {
    if (engine::AnimationController* animator = Animator())
        animator->SetInteger(id, value);
}

void PlayerController::StartMoving() {
    SetTrigger(_runHash);
    // No check is made for a forward routine already running; call StopMoving between two starts,
    // or two routines would each add a step per frame.
    StartRoutine(UpdateMove());
}

void PlayerController::StopMoving() {
    SetTrigger(_idleHash);
    StopAllRoutines();
}

void PlayerController::Die() {
    StopMoving();
    // StopMoving has just fired "Idle", and -1 lies outside the values 0 to 3 that tools use, so
    // no tool is selected when "Death" fires.
    SetInteger(_hitIndexHash, -1);
    SetTrigger(_deathHash);
}

void PlayerController::Hit(bool final) {
    SetTrigger(final ? _hitHash : _defaultHitHash);
}

int PlayerController::ToolAnimationValue(ToolTypes type) {
    switch (type) {
        case ToolTypes::Axe:
            return 1;
        case ToolTypes::Ram:
            return 3;
        case ToolTypes::Sledge:
            return 2;
        case ToolTypes::Hand:
            return 0;
    }
    return 0;
}

engine::SceneObject* PlayerController::ModelOf(ToolTypes type) const {
    switch (type) {
        case ToolTypes::Axe:
            return _axe.Get();
        case ToolTypes::Ram:
            return _ram.Get();
        case ToolTypes::Sledge:
            return _hammer.Get();
        case ToolTypes::Hand:
            return nullptr;
    }
    return nullptr;
}

// Switching from Axe to Ram first calls itself with the axe and false, which hides that model and
// writes 1; the outer call then shows the ram and writes 3. The inner call gets the current type,
// so it goes no deeper.
void PlayerController::ActivateTool(ToolTypes type, bool value) {
    if (type != _curType)
        ActivateTool(_curType, false);
    const bool known = type == ToolTypes::Axe || type == ToolTypes::Ram ||
                       type == ToolTypes::Sledge || type == ToolTypes::Hand;
    if (known) {
        // The bare hand has no model, so for it only the animation value changes.
        if (engine::SceneObject* model = ModelOf(type))
            model->SetActive(value);
        SetInteger(_hitIndexHash, ToolAnimationValue(type));
    }
    _curType = type;
}

void PlayerController::SetX(float x) {
    const engine::Vec3 p = _transform->Position();
    _transform->SetPosition({x, p.y, p.z});
}

void PlayerController::ResetObj() {
    // Stops the forward routine before the placement, so that it does not carry the character on
    // from the start position.
    StopMoving();
    // A placement, not a run: the character crosses whatever stands in between.
    engine::Physics::Teleport(*_transform, {2.5f, 1.f, 2.f});
    ActivateTool(ToolTypes::Hand, true);
}

void PlayerController::Move(engine::Vec3 dir) {
    // Scaled by frame time: at speed 3 a frame of 0.02 seconds moves the character 0.06 units.
    _transform->SetPosition(_transform->Position() + dir * engine::Time::DeltaTime() * _speed);
}

engine::Routine PlayerController::UpdateMove() {
    for (;;) {
        // The speed is read again at each step, so SetSpeed takes effect in the middle of a run.
        Move(engine::Vec3::Forward());
        co_await engine::NextFrame{};
    }
}
