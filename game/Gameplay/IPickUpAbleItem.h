// IPickUpAbleItem: base of the items a tap can pick (PickUpAbleManager casts the
// tap's ray and asks every item on it). The base PickUp logs "Picked Up" and
// agrees; CheckPicked asks the most derived PickUp and reports the item's
// category: Something when it agreed, None when it did not. Items keep no picked
// state: a later tap that hits one picks it again.
#pragma once

#include "engine/scene/Component.h"
#include "game/GameFlow/Temp.h"

class IPickUpAbleItem : public engine::Component {
    ENGINE_COMPONENT(IPickUpAbleItem)

    virtual bool PickUp();
    virtual bool CheckPicked(Temp& type);
};
