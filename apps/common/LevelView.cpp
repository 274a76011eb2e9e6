#include "apps/common/LevelView.h"

#include <cstdlib>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/LevelController.h"
#include "game/Gameplay/BuoyancyFIeld.h"
#include "game/Gameplay/EquipUpgrade.h"
#include "game/Gameplay/FinalBlock.h"
#include "game/Gameplay/FollowingFire.h"
#include "game/Gameplay/ForceField.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/Gameplay/ToolsUpgrade.h"

namespace app {
namespace {

// The footprint of an object's first box collider, or a unit square at its position.
void Footprint(const engine::SceneObject& object, SeenThing& out) {
    const engine::Transform& t = object.GetTransform();
    engine::Vec3 centre = t.Position();
    engine::Vec3 half{0.5f, 0.5f, 0.5f};
    if (const auto* box = object.GetComponent<engine::BoxCollider>()) {
        const engine::Vec3 s = t.LossyScale();
        centre = t.TransformPoint(box->Center());
        half = engine::Scale(box->Size(), {std::abs(s.x), std::abs(s.y), std::abs(s.z)}) * 0.5f;
    }
    out.xMin = centre.x - half.x;
    out.xMax = centre.x + half.x;
    out.zMin = centre.z - half.z;
    out.zMax = centre.z + half.z;
    out.object = &object;
}

int LabelNumber(const engine::SceneObject& wall) {
    const auto* label = wall.GetComponentInChildren<engine::TextLabel>();
    if (label == nullptr || label->Text().empty())
        return -1;
    char* end = nullptr;
    const long value = std::strtol(label->Text().c_str(), &end, 10);
    return end != label->Text().c_str() ? static_cast<int>(value) : -1;
}

// Every component of type T in the level that `fill` keeps (it returns false for
// the ones a player would not count).
template <class T, class Fill>
void Collect(engine::SceneObject& level, SeenKind kind, std::vector<SeenThing>& out, Fill fill) {
    std::vector<T*> found;
    level.GetComponentsInChildren(found);
    for (T* component : found) {
        if (component->IsDestroyQueued())
            continue;
        SeenThing thing;
        thing.kind = kind;
        Footprint(component->Owner(), thing);
        if (fill(*component, thing))
            out.push_back(thing);
    }
}

constexpr auto kKeep = [](auto&, SeenThing&) { return true; };

// A pickup that has acted (its sparkle plays, it goes in a moment) is no longer there
// to take.
bool Taken(const Pickable& pickup) {
    return pickup.GetScene().Routines().CountOf(&pickup) > 0;
}

// The fire lives under the level controller beside the level pivot; the level itself
// (the pivot's subtree, by far the largest) is not searched.
const FollowingFire* FireBeside(const LevelController& levels) {
    const engine::SceneObject& owner = levels.Owner();
    if (const auto* fire = owner.GetComponent<FollowingFire>())
        return fire;
    for (const engine::SceneObject* child : owner.Children()) {
        if (&child->GetTransform() == levels.LevelPivot())
            continue;
        if (const auto* fire = child->GetComponentInChildren<FollowingFire>())
            return fire;
    }
    return nullptr;
}

}  // namespace

engine::SceneObject* CurrentLevel() {
    LevelController* levels = LevelController::Instance();
    engine::Transform* pivot = levels != nullptr ? levels->LevelPivot() : nullptr;
    if (pivot == nullptr || pivot->ChildCount() == 0)
        return nullptr;
    return &pivot->GetChild(pivot->ChildCount() - 1).Owner();
}

LevelView LookAtCharacterAndFire() {
    LevelView view;
    LevelController* levels = LevelController::Instance();
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (levels == nullptr || loadout == nullptr || loadout->Player() == nullptr)
        return view;
    const engine::SceneObject& character = loadout->Player()->Owner();
    view.character = character.GetTransform().Position();
    if (const auto* capsule = character.GetComponent<engine::CapsuleCollider>()) {
        view.characterRadius = capsule->Radius();
    }
    if (const FollowingFire* fire = FireBeside(*levels)) {
        view.fire = fire->GetTransform().Position();
    }
    view.playing = CurrentLevel() != nullptr;
    return view;
}

LevelView LookAtLevel() {
    LevelView view = LookAtCharacterAndFire();
    engine::SceneObject* current = view.playing ? CurrentLevel() : nullptr;
    if (current == nullptr)
        return view;
    engine::SceneObject& level = *current;
    Collect<Obstacle>(level, SeenKind::Wall, view.things, [](Obstacle& wall, SeenThing& t) {
        t.hitPoints = LabelNumber(wall.Owner());
        t.takesClothing = wall.Set() != nullptr && wall.Set()->_destroysEquip;
        return true;
    });
    Collect<ToolsUpgrade>(level, SeenKind::Tool, view.things, [](ToolsUpgrade& p, SeenThing& t) {
        t.tool = p.Type();
        return !Taken(p);
    });
    Collect<EquipUpgrade>(level, SeenKind::Clothing, view.things,
                          [](EquipUpgrade& p, SeenThing& t) {
                              t.slot = p.Type();
                              return !Taken(p);
                          });
    Collect<BuoyancyFIeld>(level, SeenKind::Field, view.things, kKeep);
    Collect<ForceField>(level, SeenKind::Field, view.things, kKeep);
    // Loose bodies: crates and barrels. The pieces of a wall are the wall's, standing
    // or flying apart (they go with it).
    Collect<engine::Rigidbody>(
        level, SeenKind::Body, view.things, [](engine::Rigidbody& body, SeenThing&) {
            return !body.IsKinematic() && body.Owner().GetComponentInParent<Obstacle>() == nullptr;
        });
    Collect<FinalBlock>(level, SeenKind::FinalBlock, view.things, kKeep);
    return view;
}

}  // namespace app
