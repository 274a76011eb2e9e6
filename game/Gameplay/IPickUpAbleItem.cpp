/*
 * Both methods are virtual, so a derived item can change whether it agrees, or which category it
 * reports.
 */
#include "game/Gameplay/IPickUpAbleItem.h"

#include "engine/platform/Log.h"

bool IPickUpAbleItem::PickUp() {
    engine::Log::Info("Picked Up");
    return true;
}

bool IPickUpAbleItem::CheckPicked(Temp& type) {
    const bool picked = PickUp();
    type = picked ? Temp::Something : Temp::None;
    return picked;
}
