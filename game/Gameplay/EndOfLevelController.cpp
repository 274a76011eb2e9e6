/*
 * Runs the foam sequence from the final block to the won result. StartEndOfLevel freezes the scene
 * and starts the StartFoam routine, which reads the pointer once a frame, counts steps and shrinks
 * the fire through FollowingFire::ScaleDown. EndSequence then undoes the staging and hands over to
 * GameManager. The isEndOfLevel_ flag spans all of it, and InputController does not steer while it
 * is set.
 */
#include "game/Gameplay/EndOfLevelController.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/runtime/Time.h"
#include "game/GameFlow/GameManager.h"
#include "game/GameFlow/LevelController.h"
#include "game/GameWindows/Window_Gameplay.h"
#include "game/Gameplay/FollowingFire.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/WindowsManager/WindowManager.h"

void EndOfLevelController::Reflect(engine::FieldVisitor& v) {
    v.Field("_camController", _camController, engine::kRequired);
    v.Field("_tool", _tool, engine::kRequired);
    v.Field("NumOfTaps", NumOfTaps, engine::Bounds{0, 10000});
}

void EndOfLevelController::OnCreate() {
    SceneSingleton::OnCreate();
    nearFire_.reserve(kNearFireRoom);
    if (engine::Transform* tool = _tool.Get()) {
        // The foam effect is looked up once, under the tool, before the tool is hidden until the
        // sequence starts.
        _foam = tool->Owner().GetComponentInChildren<engine::ParticleEffect>(true);
        tool->Owner().SetActive(false);
    }
}

void EndOfLevelController::ShowTap(bool value) const {
    TELO::WindowsManager::WindowManager* windows = TELO::WindowsManager::WindowManager::Instance();
    if (windows == nullptr)
        return;
    auto* gameplay =
        dynamic_cast<Window_Gameplay*>(windows->GetWindow(TELO::WindowsManager::Windows::Gameplay));
    if (gameplay != nullptr)
        gameplay->ShowTap(value);
}

// Stages the scene, then leaves the rest to the routine. A missing fire is logged but does not
// stop the sequence: the steps still count and the level can still be won.
void EndOfLevelController::StartEndOfLevel() {
    FollowingFire* fire = nullptr;
    if (LevelController* levels = LevelController::Instance()) {
        fire = levels->Owner().GetComponentInChildren<FollowingFire>();
    }
    if (fire == nullptr)
        engine::Log::Error("no fire under the level controller to put out", this);
    if (engine::Transform* tool = _tool.Get())
        tool->Owner().SetActive(true);
    if (fire != nullptr) {
        engine::Physics::OverlapSphere(GetScene(), fire->GetTransform().Position(),
                                       kWallClearRadius, kWallLayerMask,
                                       engine::QueryTriggers::Ignore, nearFire_);
        for (engine::Collider* c : nearFire_) {
            // The layer mask alone does not decide: only colliders whose own object carries an
            // Obstacle are hidden.
            if (c->Owner().GetComponent<Obstacle>() != nullptr)
                c->Owner().SetActive(false);
        }
        fire->StopMoving();
    }
    if (engine::AnimationController* cam = _camController.Get())
        cam->SetTrigger(_EOLHash);
    PlayerController* player = PlayerStatsInstance::Instance() != nullptr
                                   ? PlayerStatsInstance::Instance()->Player()
                                   : nullptr;
    // The character is stopped while its object is still active, and hidden only afterwards.
    if (player != nullptr)
        player->StopMoving();
    isEndOfLevel_ = true;
    progress_ = 0.f;
    if (player != nullptr)
        player->Owner().SetActive(false);
    ShowTap(true);
    StartRoutine(StartFoam(fire));
}

engine::Routine EndOfLevelController::StartFoam(FollowingFire* followingFire) {
    int i = 0;
    float passeTime = 0.f;
    engine::Camera* camera = engine::Camera::Main(GetScene());
    // The routine lives across many frames, so it keeps a handle and asks it again at each step
    // instead of holding the raw pointer.
    const engine::Handle<FollowingFire> fire(followingFire);
    for (;;) {
        // Tested before anything else in the frame, so with NumOfTaps at 0 the sequence ends at
        // once and the divisions by NumOfTaps are never reached.
        if (i >= NumOfTaps) {
            progress_ = 1.f;
            EndSequence();
            co_return;
        }
        engine::ParticleEffect* foam = _foam.Get();
        if (engine::Input::PointerWentDown()) {
            if (foam != nullptr)
                foam->Play();
            started = true;
        } else if (engine::Input::PointerHeld()) {
            engine::Transform* tool = _tool.Get();
            if (camera != nullptr && tool != nullptr) {
                const engine::Ray ray = camera->ScreenPointToRay(engine::Input::PointerPosition());
                // Only the ray's direction matters: the tool looks at a point 5 units from the
                // camera along it.
                tool->LookAt(camera->GetTransform().Position() + ray.direction * 5.f,
                             engine::Vec3::Up());
            }
            // Held time is not cleared when the finger lifts, so two holds of 0.25 s make one step
            // just as a single hold of 0.5 s does.
            passeTime += engine::Time::DeltaTime();
            // Covers a finger that was already down when the sequence began, for which no press is
            // seen here.
            if (!started && foam != nullptr)
                foam->Play();
            if (passeTime >= kStepSeconds) {
                i += 1;
                // Time beyond the step is dropped: at 0.49 s held, a frame of 0.03 s completes the
                // step and the next one starts from 0, not 0.02.
                passeTime = 0.f;
                if (FollowingFire* f = fire.Get())
                    f->ScaleDown(i, NumOfTaps);
            }
        }
        if (engine::Input::PointerWentUp()) {
            started = false;
            if (foam != nullptr)
                foam->Stop();
        }
        // With 3 of 10 steps done and 0.25 s held, this is (3 + 0.5) / 10 = 0.35.
        progress_ = std::min(
            (static_cast<float>(i) + passeTime / kStepSeconds) / static_cast<float>(NumOfTaps),
            1.f);
        co_await engine::NextFrame{};
    }
}

void EndOfLevelController::EndSequence() {
    if (engine::Transform* tool = _tool.Get())
        tool->Owner().SetActive(false);
    PlayerController* player = PlayerStatsInstance::Instance() != nullptr
                                   ? PlayerStatsInstance::Instance()->Player()
                                   : nullptr;
    // The character comes back before the result is asked for, and the flag is cleared so that
    // steering works again.
    if (player != nullptr)
        player->Owner().SetActive(true);
    if (engine::ParticleEffect* foam = _foam.Get())
        foam->Stop();
    if (engine::AnimationController* cam = _camController.Get())
        cam->SetTrigger(_resetHash);
    isEndOfLevel_ = false;
    ShowTap(false);
    if (GameManager* manager = GameManager::Instance())
        manager->GoToResult(true, 1);
}
