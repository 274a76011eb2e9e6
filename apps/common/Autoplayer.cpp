/*
 * Steers the character with the pointer, one call of Play per frame. Each frame first gives the
 * finger to a bonus tap in progress; failing that, Play looks at the track at intervals, turns the
 * view, the rules and the carried items into a target lane, and presses or slides the finger to
 * the pixel for that lane. A bonus tap is a small state machine that Play starts and StepBonusTap
 * advances, with the steering position saved before the finger lifts. A negative target lane means
 * that no plan exists yet.
 */
#include "apps/common/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerRouter.h"
#include "game/Gameplay/InputController.h"
#include "game/Gameplay/PickAbleIngredient.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"

namespace app {
namespace {

// Looks the component up anew on every call, so no pointer to a player is kept from one frame to
// the next.
const InputController* Steering() {
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (loadout == nullptr || loadout->Player() == nullptr)
        return nullptr;
    return loadout->Player()->GetComponent<InputController>();
}

}  // namespace

// A tap cut off by a pause is dropped, not resumed. Menu and result also clear the lane, which
// makes the next Play plan at once whatever nextPlanAt_ says; other screens keep it.
void Autoplayer::Paused(Screen screen) {
    bonusTap_ = BonusTap::None;
    if (screen == Screen::Menu || screen == Screen::Result)
        targetLane_ = -1.f;
}

void Autoplayer::Play(double frameTime, float dt) {
    if (StepBonusTap())
        return;
    const InputController* steering = Steering();
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    // The span must be above zero because pixelOf divides by it.
    if (steering == nullptr || steering->Span() <= 0.f || loadout == nullptr ||
        loadout->Player() == nullptr)
        return;
    const engine::Vec2 band = steering->Band();
    const float span = steering->Span();
    // Maps a lane to a pixel inside the band. With a span of 4 and a band from 100 to 500, lane 1
    // gives 100 + 0.25 * 400 = 200; lanes outside the span land on the band's ends.
    auto pixelOf = [&](float lane) {
        return band.x + std::clamp(lane / span, 0.f, 1.f) * (band.y - band.x);
    };
    if (targetLane_ < 0.f || frameTime >= nextPlanAt_) {
        const LevelView view = level_.LookAround(kLookBehind, RoutePlanner::kSight + kLookBeyond);
        // nextPlanAt_ is left alone here, so the look is repeated on the next frame.
        if (!view.playing)
            return;
        Carried carried;
        carried.inHand = {loadout->damagePS(), loadout->DestructionTime()};
        for (Equip slot : {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes})
            carried.clothing[static_cast<std::size_t>(slot)] = loadout->EquipCount(slot);
        targetLane_ = planner_.Plan(view, Rules(view), carried, span);
        nextPlanAt_ = frameTime + kPlanEvery;
        // Taps start only on a planning frame, when the view is fresh, and only with the finger
        // down, since it must have a place to return to.
        if (engine::SceneObject* item = Held() ? BonusToTap(view, span, band) : nullptr) {
            bonus_ = item;
            steerFinger_ = Finger();
            Release();
            bonusTap_ = BonusTap::Lifted;
            return;
        }
    }
    // The finger comes down at the character's own lane, so touching does not itself pull it
    // sideways; sliding to the target starts on the next frame.
    if (!Held()) {
        const float x = loadout->Player()->GetTransform().Position().x;
        Press({pixelOf(std::clamp(x, 0.f, span)), Finger().y});
        return;
    }
    SlideTowards(pixelOf(targetLane_), dt);
}

// After the frame that lifts the finger, the next three press the item, release it, and press the
// old steering place again; normal steering resumes on the fourth.
bool Autoplayer::StepBonusTap() {
    switch (bonusTap_) {
        case BonusTap::None:
            return false;
        case BonusTap::Lifted: {
            engine::SceneObject* item = bonus_.Get();
            engine::Vec2 at;
            // The item is resolved and projected again because a frame has passed since it was
            // chosen: it may be gone, or have moved on the screen.
            if (item != nullptr && BonusPoint(*item, at)) {
                Press(at);
                // Noted at the press, whether or not the item gets picked, so one item is not
                // tapped twice in a level.
                tapped_.push_back(item);
                bonusTap_ = BonusTap::Down;
            } else {
                // The tap is given up without noting the item, which can therefore be chosen again
                // later.
                Press(steerFinger_);
                bonusTap_ = BonusTap::None;
            }
            return true;
        }
        case BonusTap::Down:
            Release();
            bonusTap_ = BonusTap::Up;
            return true;
        case BonusTap::Up:
            Press(steerFinger_);
            bonusTap_ = BonusTap::None;
            return true;
    }
    return false;
}

// Writes `at` only when it returns true.
bool Autoplayer::BonusPoint(const engine::SceneObject& item, engine::Vec2& at) {
    engine::Scene& scene = item.GetScene();
    const engine::Camera* camera = engine::Camera::Main(scene);
    if (camera == nullptr)
        return false;
    const engine::Vec3 p = camera->WorldToScreenPoint(item.GetTransform().Position());
    // Three percent of the width serves as the margin on all four sides: 32.4 pixels on a screen
    // 1080 wide.
    const float margin = 0.03f * static_cast<float>(engine::Screen::Width());
    if (p.z <= camera->NearClip() || p.x < margin ||
        p.x > static_cast<float>(engine::Screen::Width()) - margin || p.y < margin ||
        p.y > static_cast<float>(engine::Screen::Height()) - margin)
        return false;
    if (scene.Extension<engine::PointerRouter>().RaycastFirst({p.x, p.y}).interface)
        return false;  // a button or a label lies over it
    at = {p.x, p.y};
    return true;
}

// Returns the first item in the index's order that passes every test, not the nearest or the best.
engine::SceneObject* Autoplayer::BonusToTap(const LevelView& view, float span, engine::Vec2 band) {
    engine::SceneObject* level = CurrentLevel();
    if (level == nullptr)
        return nullptr;
    // The tapped list holds for one level object. These stored pointers are only compared, never
    // followed, so they may outlive their objects.
    if (level != bonusLevel_) {
        bonusLevel_ = level;
        tapped_.clear();
    }
    for (const engine::Handle<PickAbleIngredient>& handle : level_.BonusItems()) {
        PickAbleIngredient* item = handle.Get();
        if (item == nullptr || !item->Owner().ActiveInHierarchy())
            continue;
        engine::SceneObject& object = item->Owner();
        engine::Vec2 at;
        if (std::find(tapped_.begin(), tapped_.end(), &object) != tapped_.end() ||
            !BonusPoint(object, at))
            continue;
        // The steering's own mapping of the tap's place to a sideways place.
        const int d =
            std::max(0, static_cast<int>(std::trunc(at.x)) - static_cast<int>(std::trunc(band.x)));
        // With a span of 4 and a band from 100 to 500, a tap at 300.7 gives d = 200 and tapX = 2.
        // Taps left of the band count as lane 0, those right of it as the full span.
        const float tapX = span * std::min(1.f, static_cast<float>(d) / (band.y - band.x));
        const float reach = view.characterRadius + kTapClearSide;
        // The box covers the whole way between the two lanes. A character at 1 with radius 0.4 and
        // a tap at 3 give a reach of 1, so 0 to 4 must be free.
        const float xMin = std::min(view.character.x, tapX) - reach;
        const float xMax = std::max(view.character.x, tapX) + reach;
        const float zMin = view.character.z - kTapClearBehind;
        const float zMax = view.character.z + kTapClearAhead;
        const bool clear =
            std::none_of(view.things.begin(), view.things.end(), [&](const SeenThing& t) {
                // Things of every kind block the tap, pickups included; one that merely touches
                // the box's edge does not.
                return t.xMax > xMin && t.xMin < xMax && t.zMax > zMin && t.zMin < zMax;
            });
        if (clear)
            return &object;
    }
    return nullptr;
}

// Needs a live PlayerStatsInstance, which Play has checked. The result refers to rules_, which the
// next call overwrites: the plain values are refreshed each time, the tool strengths only filled
// in once.
const RouteRules& Autoplayer::Rules(const LevelView& view) {
    const PlayerStatsInstance& loadout = *PlayerStatsInstance::Instance();
    const PlayerSettingsOBJ& player = loadout.PlayerSettings();
    rules_.hitDelay = player.hitDelay;
    rules_.runSpeed = player.speed;
    rules_.fireSpeed = player.fireSpeed;
    rules_.setSize = player.equipsForLevelUp;
    rules_.bareHand = {player.defaultDamage, PlayerStatsInstance::kBareHandDestructionTime};
    for (const SeenThing& t : view.things) {
        const auto index = static_cast<std::size_t>(t.tool);
        if (t.kind != SeenKind::Tool || index >= toolKnown_.size() || toolKnown_[index])
            continue;
        // Marked before the lookup, so a tool without a table entry keeps the bare hand's strength
        // and is not looked up again.
        toolKnown_[index] = true;
        const ToolSettings::Tool* tool = loadout.ToolTable().GetTool(t.tool);
        rules_.tools[index] =
            tool != nullptr ? ToolStrength{tool->Damage, tool->AnimTime} : rules_.bareHand;
    }
    return rules_;
}

}  // namespace app
