/*
 * Counts the piece in the loadout first, then switches on the effect object if one is set, and
 * ends with the base pick-up.
 */
#include "game/Gameplay/EquipUpgrade.h"

#include "game/Gameplay/PlayerStatsInstance.h"

void EquipUpgrade::Reflect(engine::FieldVisitor& v) {
    Pickable::Reflect(v);
    v.Field("_type", _type);
    v.Field("_VFX", _VFX);
}

void EquipUpgrade::PickUp() {
    if (PlayerStatsInstance* loadout = PlayerStatsInstance::Instance())
        loadout->AddToEquip(_type);
    if (engine::SceneObject* vfx = _VFX.Get())
        vfx->SetActive(true);
    Pickable::PickUp();
}
