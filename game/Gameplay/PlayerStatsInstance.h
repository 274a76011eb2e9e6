// What the character carries during a level: at most one tool and a count of
// clothing pieces per slot. It derives the numbers the walls use from the tool and
// the player tuning, shows an outfit preset for each completed set, and hands over a
// complete set to a wall that destroys equipment (or loses the level when it has none).
// NoSetToTake is raised when such a wall has lost the level, right after the
// result was taken: it tells content why (the result window's thief variant).
#pragma once

#include <utility>
#include <vector>

#include "engine/scene/Event.h"
#include "game/Common/IResetable.h"
#include "game/Common/SceneSingleton.h"
#include "game/Gameplay/Equip.h"
#include "game/Gameplay/PlayerSettingsOBJ.h"
#include "game/Gameplay/ToolSettings.h"

namespace engine {
class Outfit;
class ParticleEffect;
enum class OutfitSlot : std::int32_t;
}  // namespace engine
class PlayerController;

class PlayerStatsInstance : public SceneSingleton<PlayerStatsInstance>, public IResetable {
    ENGINE_COMPONENT(PlayerStatsInstance)

    void Reflect(engine::FieldVisitor& v) override;

    void AddToEquip(Equip eqip);
    // Takes the first complete set in the order hat, pants, shirt, shoes, whatever the
    // arguments say; with none the level is lost.
    void RemoveEquip(Equip priority, bool anyInCase);
    void AddTool(ToolTypes type);
    void DestroyTool();
    void ResetObj() override;

    void ChangeHat(int level);
    void ChangeShirt(int level);
    void ChangePants(int level);
    void ChangeShoes(int level);
    void ChangeAccessory(int level);

    int eqipLevel() const { return eqipLevel_; }
    PlayerController* Player() const { return player_.Get(); }
    int damagePS() const;
    // The tool record in use, or null for the bare hand (what the walls feel, which
    // a new level's bare-hand model does not show).
    const ToolSettings::Tool* UsedTool() const { return _usedTool; }
    float hitDelay() const { return _playerSettings->hitDelay; }
    float DestructionTime() const;
    float speed() const { return _playerSettings->speed; }
    float fireSpeed() const { return _playerSettings->fireSpeed; }
    // Pieces picked up so far in a slot, and the pieces that make one set.
    int EquipCount(Equip eqip) const;
    int SetSize() const { return _playerSettings->equipsForLevelUp; }
    // The tuning behind those numbers, for code that plans ahead (the autoplayer).
    const PlayerSettingsOBJ& PlayerSettings() const { return *_playerSettings; }
    const ToolSettings& ToolTable() const { return *_toolSettings; }

    // Seconds between the final blow and the breaking when no tool is in use.
    static constexpr float kBareHandDestructionTime = 0.5f;

    static inline engine::Event<> NoSetToTake;

    // Raised when a piece completes a set of its slot (after the outfit shows it),
    // and when a wall takes a set (after the outfit slot is emptied): the slot.
    static inline engine::Event<Equip> SetCompleted;
    static inline engine::Event<Equip> SetTaken;

protected:
    void OnCreate() override;

private:
    int _defaultDamage() const { return _playerSettings->defaultDamage; }
    void UpgradeEquip(Equip equip);
    void ResetEquip();
    // Shows preset `level` modulo the slot's preset count; a slot without presets is an error.
    void ChangeSlot(engine::OutfitSlot slot, int level);
    void ShowNothing(engine::OutfitSlot slot);
    int* CountOf(Equip eqip);

    PlayerSettingsOBJ* _playerSettings = nullptr;
    ToolSettings* _toolSettings = nullptr;
    engine::Handle<engine::ParticleEffect> _ps;
    int eqipLevel_ = 0;
    const ToolSettings::Tool* _usedTool = nullptr;
    // Slot counts in the order the reset entered them (hat, pants, shirt, shoes).
    std::vector<std::pair<Equip, int>> _eqips;
    // The character's controller and outfit, found at creation; they read null once
    // destroyed.
    engine::Handle<PlayerController> player_;
    engine::Handle<engine::Outfit> _outfit;
};
