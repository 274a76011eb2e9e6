/*
 * Turns the live scene into a LevelView. A look first reads the character and the fire, then lists
 * the level if it is not the one already listed, narrows the standing entries to a stretch of
 * track, adds the loose bodies and reads each remaining entry afresh through See. The index keeps
 * handles, sort keys and listing order between looks, while hit points, activity and footprints
 * come from the scene each time. The pointers in near_ lead into standing_ and loose_, so they
 * hold only until the next listing.
 */
#include "apps/common/LevelView.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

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
#include "game/Gameplay/PickAbleIngredient.h"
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
        // The scale is taken without its sign, since a mirrored object would otherwise swap its
        // minimum and maximum: size 2 at scale -1.5 gives a half extent of 1.5.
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
    // strtol leaves `end` at the start when it finds no number, which tells a label without one
    // (-1) from a real 0. A label of "12 HP" gives 12.
    return end != label->Text().c_str() ? static_cast<int>(value) : -1;
}

// A pickup that has acted (its sparkle plays, it goes in a moment) is no longer there
// to take.
bool Taken(const Pickable& pickup) {
    // Any routine still running for the pickup counts as its having acted, so a pickup that ran a
    // routine while waiting to be taken would vanish from the view.
    return pickup.GetScene().Routines().CountOf(&pickup) > 0;
}

}  // namespace

engine::SceneObject* CurrentLevel() {
    LevelController* levels = LevelController::Instance();
    engine::Transform* pivot = levels != nullptr ? levels->LevelPivot() : nullptr;
    if (pivot == nullptr || pivot->ChildCount() == 0)
        return nullptr;
    return &pivot->GetChild(pivot->ChildCount() - 1).Owner();
}

// Without a character the view stays at its defaults. With one, the character and the fire are
// filled in even when no level stands; only `playing` depends on the level.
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
    if (const FollowingFire* fire = FollowingFire::BesideTheLevel()) {
        view.fire = fire->GetTransform().Position();
    }
    view.playing = CurrentLevel() != nullptr;
    return view;
}

// Lists the whole level into an index that is thrown away afterwards. The infinite distances make
// the stretch run from minus to plus infinity, so no entry is left out for its place.
LevelView LookAtLevel() {
    LevelIndex index;
    return index.LookAround(LevelIndex::kEverything, LevelIndex::kEverything);
}

// Compares the level in play with the listed one and lists again only when they differ. With no
// level it returns null and leaves the old lists alone, so callers must test the result before
// using them.
engine::SceneObject* LevelIndex::Refresh() {
    engine::SceneObject* level = CurrentLevel();
    if (level != nullptr && level != level_.Get())
        List(*level);
    return level;
}

template <class T>
void LevelIndex::ListAll(engine::SceneObject& level, Source source, std::uint32_t& order) {
    std::vector<T*> found;
    level.GetComponentsInChildren(found, true);
    for (T* component : found) {
        if constexpr (std::is_same_v<T, engine::Rigidbody>) {
            // The pieces of a wall are the wall's, standing or flying apart (they go
            // with it).
            if (component->Owner().template GetComponentInParent<Obstacle>(true) != nullptr)
                continue;
        }
        Entry entry;
        entry.component = component;
        entry.source = source;
        // One counter runs through all the ListAll calls, so `order` is unique across both lists
        // and can restore the listing order after the sort by place.
        entry.order = order++;
        SeenThing place;
        Footprint(component->Owner(), place);
        entry.zMin = place.zMin;
        entry.zMax = place.zMax;
        if constexpr (std::is_same_v<T, engine::Rigidbody>) {
            loose_.push_back(entry);
        } else {
            standing_.push_back(entry);
            // LookAround needs the longest footprint to find things that begin before its stretch
            // but reach into it.
            longest_ = std::max(longest_, entry.zMax - entry.zMin);
        }
    }
}

// Rebuilds every list for `level`. The window is reset because its place belongs to the old
// entries. The sequence of the ListAll calls decides the order in which a view's things appear, so
// changing it changes what callers get.
void LevelIndex::List(engine::SceneObject& level) {
    level_ = &level;
    standing_.clear();
    loose_.clear();
    bonus_.clear();
    longest_ = 0.f;
    window_.Reset();
    std::uint32_t order = 0;
    ListAll<Obstacle>(level, Source::Wall, order);
    ListAll<ToolsUpgrade>(level, Source::Tool, order);
    ListAll<EquipUpgrade>(level, Source::Clothing, order);
    ListAll<BuoyancyFIeld>(level, Source::Buoyancy, order);
    ListAll<ForceField>(level, Source::Force, order);
    ListAll<engine::Rigidbody>(level, Source::Body, order);
    ListAll<FinalBlock>(level, Source::Final, order);
    std::vector<PickAbleIngredient*> items;
    level.GetComponentsInChildren(items, true);
    bonus_.assign(items.begin(), items.end());
    std::stable_sort(standing_.begin(), standing_.end(),
                     [](const Entry& a, const Entry& b) { return a.zMin < b.zMin; });
}

// The casts below rely on `source` matching the type the entry was listed under. `out` is reset
// first because each kind sets only its own fields, and it may be partly filled when the result is
// false.
bool LevelIndex::See(const Entry& entry, SeenThing& out) {
    engine::Component* component = entry.component.Get();
    if (component == nullptr || component->IsDestroyQueued() ||
        !component->Owner().ActiveInHierarchy())
        return false;
    out = SeenThing{};
    Footprint(component->Owner(), out);
    switch (entry.source) {
        case Source::Wall: {
            const auto& wall = static_cast<const Obstacle&>(*component);
            out.kind = SeenKind::Wall;
            out.hitPoints = LabelNumber(wall.Owner());
            out.takesClothing = wall.Set() != nullptr && wall.Set()->_destroysEquip;
            return true;
        }
        case Source::Tool: {
            const auto& pickup = static_cast<const ToolsUpgrade&>(*component);
            out.kind = SeenKind::Tool;
            out.tool = pickup.Type();
            return !Taken(pickup);
        }
        case Source::Clothing: {
            const auto& pickup = static_cast<const EquipUpgrade&>(*component);
            out.kind = SeenKind::Clothing;
            out.slot = pickup.Type();
            return !Taken(pickup);
        }
        case Source::Buoyancy:
        case Source::Force:
            out.kind = SeenKind::Field;
            return true;
        case Source::Body:
            out.kind = SeenKind::Body;
            // Kinematic bodies are left out, and this is asked at each look, so a body that is
            // released later appears from then on.
            return !static_cast<const engine::Rigidbody&>(*component).IsKinematic();
        case Source::Final:
            out.kind = SeenKind::FinalBlock;
            return true;
    }
    return false;
}

LevelView LevelIndex::LookAround(float behind, float ahead) {
    LevelView view = LookAtCharacterAndFire();
    if (!view.playing || Refresh() == nullptr)
        return view;
    const float zFrom = view.character.z - behind;
    const float zTo = view.character.z + ahead;
    // standing_ is sorted by zMin alone, so the range also needs longest_: a footprint from 0 to
    // 30 begins before a stretch that starts at 20, yet reaches into it.
    const auto [first, last] = window_.Range(
        standing_, [](const Entry& e) { return e.zMin; }, zFrom, zTo, longest_);
    near_.clear();
    for (std::size_t i = first; i < last; ++i) {
        // Drops what ends short of the stretch: with zFrom = 20, a footprint from 5 to 10 goes,
        // while one ending exactly at 20 stays.
        if (!(standing_[i].zMax < zFrom))
            near_.push_back(&standing_[i]);
    }
    // The z extents of loose bodies date from the listing and may be stale, so they are not
    // compared with the stretch.
    for (const Entry& body : loose_)
        near_.push_back(&body);
    std::sort(near_.begin(), near_.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
    for (const Entry* entry : near_) {
        SeenThing thing;
        if (See(*entry, thing))
            view.things.push_back(thing);
    }
    return view;
}

// The returned reference is to the index's own list, which a later call may refill or clear. Items
// are not filtered here, so callers must check whether each handle still leads to one.
const std::vector<engine::Handle<PickAbleIngredient>>& LevelIndex::BonusItems() {
    if (Refresh() == nullptr)
        bonus_.clear();
    return bonus_;
}

}  // namespace app
