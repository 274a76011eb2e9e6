/*
 * Turns the held pointer into a sideways position once a tick and passes it to the
 * PlayerController on the same object. It stands aside during the end-of-level sequence.
 */
#include "game/Gameplay/InputController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/PlayerController.h"

void InputController::OnCreate() {
    FitBand();
    _player = GetComponent<PlayerController>();
}

void InputController::FitBand() {
    _screnWidth = engine::Screen::Width();
    _ofsset = {0.1f * static_cast<float>(_screnWidth), 0.9f * static_cast<float>(_screnWidth)};
}

void InputController::OnTick(float) {
    if (engine::Screen::Width() != _screnWidth)
        FitBand();
    const EndOfLevelController* end = EndOfLevelController::Instance();
    if (end != nullptr && end->isEndOfLevel())
        return;
    PlayerController* player = _player.Get();
    if (!engine::Input::PointerHeld() || player == nullptr)
        return;
    const float px = engine::Input::PointerPosition().x;
    int d = static_cast<int>(std::trunc(px)) - static_cast<int>(std::trunc(_ofsset.x));
    // Left of the band counts as its left edge, and right of it as t = 1.
    if (d < 0)
        d = 0;
    float t = static_cast<float>(d) / (_ofsset.y - _ofsset.x);
    if (t > 1.f)
        t = 1.f;
    // On a screen 1000 wide with a span of 4, a finger at 500 gives d = 400, t = 400 / 800 = 0.5
    // and x = 2.
    moveVector = engine::Vec3::Right() * (_minMaxX.y - _minMaxX.x) * t;
    player->SetX(moveVector.x);
}
