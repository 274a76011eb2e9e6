/*
 * Without an EndOfLevelController in the scene, only the base pick-up happens.
 */
#include "game/Gameplay/FinalBlock.h"

#include "game/Gameplay/EndOfLevelController.h"

void FinalBlock::PickUp() {
    if (EndOfLevelController* end = EndOfLevelController::Instance())
        end->StartEndOfLevel();
    Pickable::PickUp();
}
