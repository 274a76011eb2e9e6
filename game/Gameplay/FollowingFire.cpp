/*
 * Moves the fire along world z with a routine, ends the level when it is touched, and shrinks it
 * step by step under the foam. StartMoving and ResetObj clear _levelEnded; the LevelFinished event
 * sets it, and PickUp does nothing while it is set. Movement and that flag are separate, so
 * stopping the fire does not disarm it.
 */
#include "game/Gameplay/FollowingFire.h"

#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/GameFlow/GameManager.h"
#include "game/GameFlow/LevelController.h"

FollowingFire* FollowingFire::BesideTheLevel() {
    LevelController* levels = LevelController::Instance();
    if (levels == nullptr)
        return nullptr;
    engine::SceneObject& owner = levels->Owner();
    if (auto* fire = owner.GetComponent<FollowingFire>())
        return fire;
    for (engine::SceneObject* child : owner.Children()) {
        // The pivot is recognised by its transform and its whole subtree skipped, so a fire placed
        // inside a level is not returned.
        if (&child->GetTransform() == levels->LevelPivot())
            continue;
        if (auto* fire = child->GetComponentInChildren<FollowingFire>())
            return fire;
    }
    return nullptr;
}

void FollowingFire::OnCreate() {
    _transfrom = &GetTransform();
}

void FollowingFire::OnEnable() {
    // Paired with OnDisable, so the event does not keep calling a fire that is disabled or gone.
    GameManager::LevelFinished.Subscribe<&FollowingFire::OnLevelFinished>(this);
}

void FollowingFire::OnDisable() {
    GameManager::LevelFinished.Unsubscribe<&FollowingFire::OnLevelFinished>(this);
}

void FollowingFire::OnLevelFinished(bool, int, int) {
    _levelEnded = true;
}

void FollowingFire::StartMoving(float fireSpeed) {
    _levelEnded = false;
    // Each call adds a routine without ending an earlier one; a second call with no StopMoving
    // between would add the two speeds together.
    StartRoutine(UpdateFire(fireSpeed));
}

void FollowingFire::StopMoving() {
    StopAllRoutines();
}

engine::Routine FollowingFire::UpdateFire(float fireSpeed) {
    for (;;) {
        _transfrom->SetPosition(_transfrom->Position() +
                                engine::Vec3::Forward() * fireSpeed * engine::Time::DeltaTime());
        co_await engine::NextFrame{};
    }
}

void FollowingFire::PickUp() {
    if (_levelEnded)
        return;
    StopMoving();
    // The result is requested before CaughtPlayer is raised, so its listeners run with the loss
    // already reported.
    if (GameManager* manager = GameManager::Instance())
        manager->GoToResult(false, 1);
    CaughtPlayer.Raise();
}

void FollowingFire::ScaleDown(int curClicks, int numofClicks) {
    const float t = static_cast<float>(numofClicks - curClicks) / static_cast<float>(numofClicks);
    // After 3 of 10 steps the scale is 7 / 10 = 0.7; from the last step on it is exactly zero,
    // whatever t holds.
    const engine::Vec3 target = curClicks < numofClicks ? engine::Vec3{t, t, t} : engine::Vec3{};
    auto shrink = [&](engine::Transform& part) {
        // Ends a shrink still under way from the step before, so two tweens do not write the same
        // scale.
        engine::Tweens::Kill(part);
        engine::Tweens::Scale(part, target, 0.25f).SetEase(engine::Ease::InSine);
    };
    for (std::size_t i = 0; i < _transfrom->ChildCount(); ++i)
        shrink(_transfrom->GetChild(i));
    shrink(*_transfrom);
    ScaledDown.Raise(curClicks, numofClicks);
}

void FollowingFire::ResetObj() {
    for (std::size_t i = 0; i < _transfrom->ChildCount(); ++i) {
        _transfrom->GetChild(i).SetLocalScale(engine::Vec3::One());
    }
    _transfrom->SetLocalScale(engine::Vec3::One());
    Owner().SetActive(true);
    _transfrom->SetPosition({2.5f, 0.5f, -3.6f});
    StopAllRoutines();
    _levelEnded = false;
}
