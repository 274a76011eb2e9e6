/*
 * Keeps the loadout as two independent pieces of state, a tool record and a list of piece counts
 * per slot. AddTool and DestroyTool change the record, from which damagePS and DestructionTime are
 * answered on request, and pass the model change to the controller. AddToEquip raises a count and,
 * at each full set, updates the outfit before announcing it; RemoveEquip subtracts a set, empties
 * the outfit slot and announces that, or ends the level. ResetObj enters the slots in the order in
 * which RemoveEquip later searches them.
 */
#include "game/Gameplay/PlayerStatsInstance.h"

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/Outfit.h"
#include "engine/render/ParticleEffect.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/PlayerController.h"

void PlayerStatsInstance::Reflect(engine::FieldVisitor& v) {
    v.Field("_playerSettings", _playerSettings, engine::kRequired);
    v.Field("_toolSettings", _toolSettings, engine::kRequired);
    v.Field("_ps", _ps);
}

void PlayerStatsInstance::OnCreate() {
    SceneSingleton::OnCreate();
    player_ = GetComponent<PlayerController>();
    _outfit = GetComponentInChildren<engine::Outfit>(true);
    PlayerController* player = player_.Get();
    if (player == nullptr) {
        engine::Log::Error("the loadout needs a PlayerController on its object", this);
        return;
    }
    player->SetSpeed(_playerSettings->speed);
}

int PlayerStatsInstance::damagePS() const {
    return _usedTool != nullptr ? _usedTool->Damage : _defaultDamage();
}

float PlayerStatsInstance::DestructionTime() const {
    return _usedTool != nullptr ? _usedTool->AnimTime : kBareHandDestructionTime;
}

// The pointer leads into the vector and is valid only until an entry is added or the list is
// cleared.
int* PlayerStatsInstance::CountOf(Equip eqip) {
    for (auto& [slot, count] : _eqips) {
        if (slot == eqip)
            return &count;
    }
    return nullptr;
}

int PlayerStatsInstance::EquipCount(Equip eqip) const {
    for (const auto& [slot, count] : _eqips) {
        if (slot == eqip)
            return count;
    }
    // A slot without an entry counts as empty, as before the first ResetObj.
    return 0;
}

void PlayerStatsInstance::ResetObj() {
    _eqips.clear();
    // This order decides which set a wall takes first. The tool record and eqipLevel_ are not
    // touched by the reset.
    for (Equip slot : {Equip::hat, Equip::pants, Equip::shirt, Equip::shoes})
        _eqips.emplace_back(slot, 0);
    ResetEquip();
}

void PlayerStatsInstance::ResetEquip() {
    // Covers the four clothing slots; the accessory keeps its preset.
    for (engine::OutfitSlot slot : {engine::OutfitSlot::Shoes, engine::OutfitSlot::Pants,
                                    engine::OutfitSlot::Shirt, engine::OutfitSlot::Hat}) {
        ShowNothing(slot);
    }
}

void PlayerStatsInstance::ShowNothing(engine::OutfitSlot slot) {
    // A missing outfit is passed over silently here, whereas ChangeSlot logs it.
    if (engine::Outfit* outfit = _outfit.Get())
        outfit->ShowPreset(slot, -1);
}

void PlayerStatsInstance::AddToEquip(Equip eqip) {
    int* count = CountOf(eqip);
    if (count == nullptr) {
        _eqips.emplace_back(eqip, 0);
        // Fetched after the insertion, since growing the vector may move its entries.
        count = &_eqips.back().second;
    }
    *count += 1;
    // With a set size of 10, the 10th and 20th pieces complete a set. After a wall takes a set
    // from 13 pieces, 3 remain and the seventh new piece completes the next.
    if (*count % _playerSettings->equipsForLevelUp == 0) {
        // One level is shared by all slots; the last increment happens at 4, so it stops at 5.
        if (eqipLevel_ <= 4)
            ++eqipLevel_;
        UpgradeEquip(eqip);
        SetCompleted.Raise(eqip);
    }
}

void PlayerStatsInstance::UpgradeEquip(Equip equip) {
    // Each completed set asks for preset 1, whatever eqipLevel_ is; a slot with a single preset
    // shows preset 0, because 1 % 1 is 0.
    switch (equip) {
        case Equip::hat:
            ChangeHat(1);
            return;
        case Equip::shirt:
            ChangeShirt(1);
            return;
        case Equip::pants:
            ChangePants(1);
            return;
        case Equip::shoes:
            ChangeShoes(1);
            return;
    }
    engine::Log::Error("wrong case", this);
}

void PlayerStatsInstance::RemoveEquip(Equip /*priority*/, bool /*anyInCase*/) {
    const int setSize = _playerSettings->equipsForLevelUp;
    for (auto& [slot, count] : _eqips) {
        // Slots short of a full set are skipped. With a set size of 10 and counts of 7 hats and 12
        // pants, the pants are taken and 2 remain.
        if (count < setSize)
            continue;
        count = std::max(count - setSize, 0);
        if (engine::ParticleEffect* ps = _ps.Get())
            ps->Play();
        switch (slot) {
            case Equip::hat:
                ShowNothing(engine::OutfitSlot::Hat);
                SetTaken.Raise(slot);
                return;
            case Equip::shirt:
                ShowNothing(engine::OutfitSlot::Shirt);
                SetTaken.Raise(slot);
                return;
            case Equip::pants:
                ShowNothing(engine::OutfitSlot::Pants);
                SetTaken.Raise(slot);
                return;
            case Equip::shoes:
                ShowNothing(engine::OutfitSlot::Shoes);
                SetTaken.Raise(slot);
                return;
        }
        engine::Log::Error("wrong case", this);
        return;
    }
    // Reached only when no slot holds a full set; the counts are left unchanged.
    if (GameManager* manager = GameManager::Instance())
        manager->GoToResult(false, 1);
    NoSetToTake.Raise();
}

void PlayerStatsInstance::AddTool(ToolTypes type) {
    // A null record counts as the bare hand in damagePS and DestructionTime.
    _usedTool = _toolSettings->GetTool(type);
    if (PlayerController* player = player_.Get())
        player->ActivateTool(type, true);
}

void PlayerStatsInstance::DestroyTool() {
    _usedTool = nullptr;
    if (PlayerController* player = player_.Get())
        player->ActivateTool(ToolTypes::Hand, true);
}

void PlayerStatsInstance::ChangeSlot(engine::OutfitSlot slot, int level) {
    engine::Outfit* outfit = _outfit.Get();
    if (outfit == nullptr) {
        engine::Log::Error("the character has no outfit to change", this);
        return;
    }
    const int presets = outfit->PresetCount(slot);
    // Must come before the remainder below, which would otherwise divide by zero.
    if (presets <= 0) {
        engine::Log::Error("the outfit has no presets for the " + ToName(slot) + " slot", this);
        return;
    }
    // Wraps levels past the last preset: level 5 with 3 presets shows preset 2. A negative level
    // keeps its sign, so -1 with 3 presets stays -1, the value ShowNothing passes.
    outfit->ShowPreset(slot, level % presets);
}

void PlayerStatsInstance::ChangeHat(int level) {
    ChangeSlot(engine::OutfitSlot::Hat, level);
}
void PlayerStatsInstance::ChangeShirt(int level) {
    ChangeSlot(engine::OutfitSlot::Shirt, level);
}
void PlayerStatsInstance::ChangePants(int level) {
    ChangeSlot(engine::OutfitSlot::Pants, level);
}
void PlayerStatsInstance::ChangeShoes(int level) {
    ChangeSlot(engine::OutfitSlot::Shoes, level);
}
void PlayerStatsInstance::ChangeAccessory(int level) {
    ChangeSlot(engine::OutfitSlot::Accessory, level);
}
