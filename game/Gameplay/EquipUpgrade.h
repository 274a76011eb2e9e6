// A clothing piece on the track: one more piece of its slot for the loadout.
#pragma once

#include "game/Gameplay/Equip.h"
#include "game/Gameplay/Pickable.h"

class EquipUpgrade : public Pickable {
    ENGINE_COMPONENT(EquipUpgrade)

    void Reflect(engine::FieldVisitor& v) override;

    Equip Type() const { return _type; }

protected:
    void PickUp() override;

private:
    Equip _type = Equip::hat;
    engine::Handle<engine::SceneObject> _VFX;
};
