/*
 * Returns the base's answer, but plays the animation whatever that answer is.
 */
#include "game/Gameplay/PickAbleIngredient.h"

bool PickAbleIngredient::PickUp() {
    const bool picked = IPickUpAbleItem::PickUp();
    if (TELO::Animations::TweenAppendSequence* animator = _animator.Get())
        animator->PlayAnim(0);
    return picked;
}
