/*
 * Presents the outcome of a level and swaps cameras for as long as it is shown. OnStart prepares
 * the cameras once, Show reads the outcome from GameManager and fills in the matching variant, and
 * Hide undoes the camera switch and the button subscription. The button's handler passes control
 * back to GameManager. hideGameplay steers all three steps, so it should keep one value
 * throughout.
 */
#include "game/GameWindows/Window_Result.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/CameraSystem/CameraManager.h"
#include "game/GameFlow/GameManager.h"

using TELO::CameraSystem::CameraManager;

void Window_Result::Reflect(engine::FieldVisitor& v) {
    WindowBase::Reflect(v);
    v.Field("hideGameplay", hideGameplay);
    v.Field("_winHolder", _winHolder, engine::kRequired);
    v.Field("_winButton", _winButton, engine::kRequired);
    v.Field("_loseHolder", _loseHolder, engine::kRequired);
    v.Field("_loseButton", _loseButton, engine::kRequired);
    v.Field("_scoreTextHolder", _scoreTextHolder, engine::kRequired);
    v.Field("_scoreText", _scoreText);
    v.Field("winParticles", winParticles);
    v.Field("loseParticles", loseParticles);
}

void Window_Result::OnStart() {
    CameraManager* cameras = CameraManager::Instance();
    // With hideGameplay the gameplay camera is off while the result shows, so the result camera
    // has to draw as a base camera of its own. Clearing the stack removes every camera from it,
    // not just the result camera.
    if (hideGameplay && cameras != nullptr) {
        if (engine::Camera* data = cameras->GameplayCameraData())
            data->Stack().clear();
        if (engine::Camera* data = cameras->ResultCameraData()) {
            data->SetRenderType(engine::CameraRenderType::Base);
        }
    }
    WindowBase::OnStart();
}

void Window_Result::Show() {
    CameraManager* cameras = CameraManager::Instance();
    if (cameras != nullptr) {
        if (engine::Camera* result = cameras->ResultCamera())
            result->SetEnabled(true);
        if (hideGameplay) {
            if (engine::Camera* gameplay = cameras->GameplayCamera())
                gameplay->SetEnabled(false);
        }
    }
    WindowBase::Show();
    GameManager* manager = GameManager::Instance();
    // Without a manager the result counts as lost.
    const bool won = manager != nullptr && manager->Won();
    // Both holders are set each time, so a variant left on by an earlier result is switched off.
    if (engine::SceneObject* holder = _winHolder.Get())
        holder->SetActive(won);
    if (engine::SceneObject* holder = _loseHolder.Get())
        holder->SetActive(!won);
    engine::Button* button = won ? _winButton.Get() : _loseButton.Get();
    if (button != nullptr) {
        button->OnClick().Subscribe<&Window_Result::GoToGamePlay>(this);
        _buttonWithHandler = button;
    }
    // Both vectors are lvalues of one type, so the conditional yields a reference and copies
    // neither.
    for (const auto& effect : won ? winParticles : loseParticles) {
        if (engine::ParticleEffect* ps = effect.Get())
            ps->Play(true);
    }
    // The number is the manager's Place(), or 0 without a manager: place 3 reads "score 3" with
    // the default text.
    if (engine::TextLabel* label = _scoreTextHolder.Get()) {
        label->SetText(_scoreText + " " +
                       std::to_string(manager != nullptr ? manager->Place() : 0));
    }
}

void Window_Result::Hide() {
    CameraManager* cameras = CameraManager::Instance();
    if (cameras != nullptr) {
        if (engine::Camera* result = cameras->ResultCamera())
            result->SetEnabled(false);
        // Must match the condition in Show: if hideGameplay were cleared in between, the gameplay
        // camera would stay off.
        if (hideGameplay) {
            if (engine::Camera* gameplay = cameras->GameplayCamera())
                gameplay->SetEnabled(true);
        }
    }
    WindowBase::Hide();
    if (engine::Button* button = _buttonWithHandler.Get()) {
        button->OnClick().Unsubscribe<&Window_Result::GoToGamePlay>(this);
    }
    // Emptied so that a second Hide in a row finds nothing to unsubscribe.
    _buttonWithHandler = nullptr;
}

// Does not hide the window itself; it only hands over to the manager.
void Window_Result::GoToGamePlay() {
    if (GameManager* manager = GameManager::Instance())
        manager->GoToGamePlay();
}
