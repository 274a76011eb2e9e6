// A tool on the track: the character takes it in hand.
#pragma once

#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/ToolTypes.h"

class ToolsUpgrade : public Pickable {
    ENGINE_COMPONENT(ToolsUpgrade)

    void Reflect(engine::FieldVisitor& v) override;

    ToolTypes Type() const { return _type; }

protected:
    void PickUp() override;

private:
    ToolTypes _type = ToolTypes::Axe;
};
