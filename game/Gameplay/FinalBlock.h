// The block at the end of the track: reaching it starts the end-of-level foam sequence.
#pragma once

#include "game/Gameplay/Pickable.h"

class FinalBlock : public Pickable {
    ENGINE_COMPONENT(FinalBlock)

protected:
    void PickUp() override;
};
