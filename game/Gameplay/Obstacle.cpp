/*
 * Takes a wall from set-up to its disappearance. A player contact starts the StartHitting loop,
 * which calls DamageWall after each delay; once the hit points run out, that loop is stopped and
 * WaitdestTime plays the break. The _hitting handle stands for the loop alone, so the end of a
 * contact cannot interrupt a break that has begun.
 */
#include "game/Gameplay/Obstacle.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/platform/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/Gameplay/CustomDestructionAnimator.h"
#include "game/Gameplay/ObstaclesManager.h"
#include "game/Gameplay/Pickable.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"

namespace {
PlayerController* Player() {
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    return loadout != nullptr ? loadout->Player() : nullptr;
}
}  // namespace

namespace {
// One list for every wall, kept with its capacity (read before the next wait):
// made as roomy as the walls' own at load.
std::vector<engine::Collider*>& WallColliders() {
    static std::vector<engine::Collider*> colliders;
    return colliders;
}
}  // namespace

void Obstacle::OnCreate() {
    std::vector<engine::Collider*>& colliders = WallColliders();
    colliders.clear();
    Owner().GetComponents(colliders);
    colliders.clear();
    StartRoutine(SetUp());
}

engine::Routine Obstacle::SetUp() {
    // The frame's wait leaves room for the rest of the scene to be created before the manager is
    // looked for.
    co_await engine::NextFrame{};
    if (ObstaclesManager* manager = ObstaclesManager::Instance()) {
        manager->SetUp(*this);
    } else {
        engine::Log::Error("no ObstaclesManager in the scene to set this wall up", this);
    }
}

void Obstacle::SetUp(const ObstacleSet& set) {
    // Only the address is kept, so the set must outlive the wall.
    _set = &set;
    _curHp = set.HP;
    _text = GetComponentInChildren<engine::TextLabel>();
    ShowHp(std::to_string(_curHp));
}

void Obstacle::ShowHp(const std::string& text) const {
    if (engine::TextLabel* label = _text.Get())
        label->SetText(text);
}

void Obstacle::EnsureSetUp() {
    if (_set != nullptr)
        return;
    // Cancels the waiting set-up routine, which would otherwise run later and refill the hit
    // points. Nothing else can be running here, as hitting starts only once a set is known.
    StopAllRoutines();
    if (ObstaclesManager* manager = ObstaclesManager::Instance())
        manager->SetUp(*this);
}

void Obstacle::OnContactBegin(const engine::Contact& contact) {
    EnsureSetUp();
    if (!contact.OtherObject().CompareTag(Pickable::kPlayerTag) || _set == nullptr)
        return;
    // Clothing is taken at each new contact, even when the hitting loop is already running.
    if (_set->_destroysEquip) {
        if (PlayerStatsInstance* loadout = PlayerStatsInstance::Instance()) {
            loadout->RemoveEquip(_set->_eqip, false);
        }
    }
    // A second contact while the loop runs must not start another, or the wall would take double
    // damage.
    if (!_hitting.IsRunning())
        _hitting = StartRoutine(StartHitting());
}

// A trigger touch can cost clothing but does not start the hitting; that needs a solid contact.
void Obstacle::OnTriggerEnter(engine::Collider& other) {
    EnsureSetUp();
    if (!other.Owner().CompareTag(Pickable::kPlayerTag) || _set == nullptr)
        return;
    if (!_set->_destroysEquip)
        return;
    if (PlayerStatsInstance* loadout = PlayerStatsInstance::Instance()) {
        loadout->RemoveEquip(_set->_eqip, false);
    }
}

void Obstacle::OnContactEnd(const engine::Contact& contact) {
    if (!contact.OtherObject().CompareTag(Pickable::kPlayerTag))
        return;
    // Leaving stops the blows but keeps the damage done; the next contact starts with a full delay
    // again.
    if (_hitting)
        StopRoutine(_hitting);
}

engine::Routine Obstacle::StartHitting() {
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (loadout == nullptr)
        co_return;
    if (PlayerController* player = Player())
        player->Hit(false);
    // The swing starts first and the damage lands a delay later, so a touch shorter than hitDelay
    // costs the wall nothing. With 25 hit points and 10 damage, the third blow breaks it, three
    // delays after contact.
    co_await engine::WaitSeconds{loadout->hitDelay()};
    for (;;) {
        // Damage and delay are read afresh for each blow, so a change in the loadout counts in the
        // middle of a wall.
        DamageWall(loadout->damagePS());
        if (PlayerController* player = Player())
            player->Hit(false);
        co_await engine::WaitSeconds{loadout->hitDelay()};
    }
}

void Obstacle::DamageWall(int damage) {
    _curHp -= damage;
    ShowHp(std::to_string(_curHp));
    WallHit.Raise(*this, damage);
    if (_curHp > 0)
        return;
    ShowHp("");
    if (_hitting) {
        // The loop is stopped and its handle cleared before the break routine starts; stopping all
        // routines afterwards would end the break too.
        StopAllRoutines();
        _hitting.Reset();
        DestroyObstacle();
    }
}

void Obstacle::DestroyObstacle() {
    if (_hitting)
        StopRoutine(_hitting);
    StartRoutine(WaitdestTime());
}

// The break's timetable: the final blow at once, the pieces and the collider after
// DestructionTime, the tool 0.25 s later, and the object hidden 2 s after the pieces fly.
engine::Routine Obstacle::WaitdestTime() {
    CustomDestructionAnimator* animator = GetComponentInChildren<CustomDestructionAnimator>();
    if (PlayerController* player = Player())
        player->Hit(true);
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    co_await engine::WaitSeconds{loadout != nullptr ? loadout->DestructionTime() : 0.5f};

    if (animator != nullptr)
        animator->PlayDestruction();
    // The list is filled and used with no wait in between, because another wall's routine may
    // refill it during one.
    std::vector<engine::Collider*>& colliders = WallColliders();
    colliders.clear();
    Owner().GetComponents(colliders);
    engine::Collider* solid = nullptr;
    for (engine::Collider* c : colliders) {
        if (!c->IsTrigger()) {
            solid = c;
            break;
        }
    }
    // With no solid collider the first trigger is taken instead; just one collider is switched
    // off.
    if (solid == nullptr && !colliders.empty())
        solid = colliders.front();
    if (solid != nullptr)
        solid->SetEnabled(false);
    WallBroken.Raise(*this);
    co_await engine::WaitSeconds{0.25f};

    if (PlayerStatsInstance* l = PlayerStatsInstance::Instance())
        l->DestroyTool();
    co_await engine::WaitSeconds{1.75f};

    Owner().SetActive(false);
}
