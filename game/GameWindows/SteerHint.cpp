/*
 * Shows a hint when the count of level starts changes, and hides it on a sideways slide, in the
 * foam sequence or once play is over. LevelPlayWatch supplies the starts, the level and the end of
 * play. Once hidden, the hint stays away until another start is counted.
 */
#include "game/GameWindows/SteerHint.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/Gameplay/EndOfLevelController.h"

void SteerHint::Reflect(engine::FieldVisitor& v) {
    v.Field("_hint", _hint, engine::kRequired);
    v.Field("_firstLevels", _firstLevels, engine::Bounds{0, 100000000});
    v.Field("_slideToHide", _slideToHide, engine::ranges::kCanvasPixels);
}

void SteerHint::OnEnable() {
    play_.Watch();
    // Read after Watch, so only a start counted later brings up the hint.
    startsSeen_ = play_.Starts();
    Show(false);
}

void SteerHint::OnDisable() {
    play_.Unwatch();
}

void SteerHint::Show(bool on) {
    showing_ = on;
    if (engine::SceneObject* hint = _hint.Get())
        hint->SetActive(on);
}

void SteerHint::OnTick(float) {
    if (play_.Starts() != startsSeen_) {
        startsSeen_ = play_.Starts();
        Show(play_.Level() < _firstLevels);
        // A finger may already be down when the level starts; measuring from here keeps an old
        // position from counting as a slide.
        downX_ = engine::Input::PointerPosition().x;
    }
    if (!showing_)
        return;
    const EndOfLevelController* end = EndOfLevelController::Instance();
    if (play_.Over() || (end != nullptr && end->isEndOfLevel())) {
        Show(false);
        return;
    }
    const float x = engine::Input::PointerPosition().x;
    if (engine::Input::PointerWentDown())
        downX_ = x;
    // Converts reference pixels to screen pixels: on a screen 540 wide the scale is 0.5, so the
    // default 220 becomes 110.
    const float scale =
        static_cast<float>(engine::Screen::Width()) / engine::Canvas::kReferenceResolution.x;
    if (engine::Input::PointerHeld() && std::fabs(x - downX_) >= _slideToHide * scale)
        Show(false);
}
