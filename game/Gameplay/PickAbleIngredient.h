// PickAbleIngredient: a tap-to-pick item that plays group 0 of its tween sequence
// (PlayAnim(0)) when picked. Without its TweenAppendSequence it still logs, agrees
// and so raises the manager's event; only the animation is skipped.
#pragma once

#include "engine/scene/Handle.h"
#include "game/Animations/TweenAppendSequence.h"
#include "game/Gameplay/IPickUpAbleItem.h"

class PickAbleIngredient : public IPickUpAbleItem {
    ENGINE_COMPONENT(PickAbleIngredient)

    void Reflect(engine::FieldVisitor& v) override { v.Field("_animator", _animator); }

    bool PickUp() override;

private:
    engine::Handle<TELO::Animations::TweenAppendSequence> _animator;
};
