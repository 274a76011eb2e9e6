/*
 * Takes a snapshot of the level in play by reading the scene's components. LookAtLevel finds the
 * character and the fire first, then the level object, and runs Collect once per component type;
 * Collect adds the footprint and lets a small callback fill in what is special to that kind. The
 * things therefore come grouped by type, not sorted by distance.
 */
#include "apps/common/LevelView.h"

#include <cstdlib>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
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
        // Absolute scales keep the minimum below the maximum on mirrored objects: a size of 2
        // under a scale of -3 gives a half extent of 3.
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
    // Reads leading digits only: "12 HP" gives 12, while "HP" leaves end at the start of the text
    // and gives -1.
    const long value = std::strtol(label->Text().c_str(), &end, 10);
    return end != label->Text().c_str() ? static_cast<int>(value) : -1;
}

template <class T, class Fill>
void Collect(engine::SceneObject& level, SeenKind kind, std::vector<SeenThing>& out, Fill fill) {
    std::vector<T*> found;
    level.GetComponentsInChildren(found);
    for (T* component : found) {
        // A component queued for destruction can still be found in the scene, but it no longer
        // counts as part of the level.
        if (component->IsDestroyQueued())
            continue;
        // Starts from the defaults, so fields the callback does not set keep them, such as -1 hit
        // points on a pickup.
        SeenThing thing;
        thing.kind = kind;
        Footprint(component->Owner(), thing);
        fill(*component, thing);
        out.push_back(thing);
    }
}

}  // namespace

LevelView LookAtLevel() {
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
    if (const auto* fire = levels->Owner().GetComponentInChildren<FollowingFire>()) {
        view.fire = fire->GetTransform().Position();
    }
    engine::Transform* pivot = levels->LevelPivot();
    // The character and the fire are already filled in here, but playing stays false while no
    // level hangs under the pivot.
    if (pivot == nullptr || pivot->ChildCount() == 0)
        return view;
    // The last child is taken as the level: with three children, the one at index 2.
    engine::SceneObject& level = pivot->GetChild(pivot->ChildCount() - 1).Owner();
    view.playing = true;
    Collect<Obstacle>(level, SeenKind::Wall, view.things, [](Obstacle& wall, SeenThing& t) {
        t.hitPoints = LabelNumber(wall.Owner());
        t.takesClothing = wall.Set() != nullptr && wall.Set()->_destroysEquip;
    });
    Collect<ToolsUpgrade>(level, SeenKind::Tool, view.things,
                          [](ToolsUpgrade& p, SeenThing& t) { t.tool = p.Type(); });
    Collect<EquipUpgrade>(level, SeenKind::Clothing, view.things,
                          [](EquipUpgrade& p, SeenThing& t) { t.slot = p.Type(); });
    // Both field types share one kind, so an object carrying both would be listed twice.
    Collect<BuoyancyFIeld>(level, SeenKind::Field, view.things, [](BuoyancyFIeld&, SeenThing&) {});
    Collect<ForceField>(level, SeenKind::Field, view.things, [](ForceField&, SeenThing&) {});
    Collect<FinalBlock>(level, SeenKind::FinalBlock, view.things, [](FinalBlock&, SeenThing&) {});
    return view;
}

}  // namespace app
