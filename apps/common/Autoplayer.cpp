#include "apps/common/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/InputController.h"
#include "game/Gameplay/PickAbleIngredient.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/WindowsManager/WindowManager.h"

namespace app {
namespace {

using TELO::WindowsManager::WindowBase;
using TELO::WindowsManager::WindowManager;
using TELO::WindowsManager::Windows;
using TELO::WindowsManager::WindowStates;

bool IsShown(Windows id) {
    WindowManager* windows = WindowManager::Instance();
    const WindowBase* window = windows != nullptr ? windows->GetWindow(id) : nullptr;
    return window != nullptr && window->state == WindowStates::enabled;
}

// The centre of the first usable button shown on the result window.
const engine::Button* ResultButton() {
    WindowManager* windows = WindowManager::Instance();
    const WindowBase* result = windows != nullptr ? windows->GetWindow(Windows::Result) : nullptr;
    if (result == nullptr)
        return nullptr;
    std::vector<engine::Button*> buttons;
    result->Owner().GetComponentsInChildren(buttons);
    for (const engine::Button* b : buttons) {
        if (b->Interactable() && b->GetComponent<engine::RectTransform>() != nullptr)
            return b;
    }
    return nullptr;
}

const InputController* Steering() {
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (loadout == nullptr || loadout->Player() == nullptr)
        return nullptr;
    return loadout->Player()->GetComponent<InputController>();
}

}  // namespace

Autoplayer::Screen Autoplayer::WhatIsShown() {
    if (IsShown(Windows::Result))
        return Screen::Result;
    if (IsShown(Windows::Menu))
        return Screen::Menu;
    const EndOfLevelController* end = EndOfLevelController::Instance();
    if (end != nullptr && end->isEndOfLevel())
        return Screen::Foam;
    return Screen::Playing;
}

bool Autoplayer::Reacted(Screen screen, double now) {
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        reactAt_ = now + 0.35 + 0.2 * static_cast<double>(random_.Below(1000)) / 1000.0;
    }
    return now >= reactAt_;
}

void Autoplayer::Press(engine::Vec2 at) {
    finger_ = at;
    engine::Input::Queue({engine::PointerEventKind::Down, at});
    held_ = true;
}

void Autoplayer::Release() {
    engine::Input::Queue({engine::PointerEventKind::Up, finger_});
    held_ = false;
}

void Autoplayer::MoveFinger(engine::Vec2 to) {
    finger_ = to;
    engine::Input::Queue({engine::PointerEventKind::Move, to});
}

void Autoplayer::QueueInput(double frameTime, float dt) {
    if (tapPending_) {
        Release();
        tapPending_ = false;
        return;
    }
    const Screen screen = WhatIsShown();
    if (screen != Screen::Playing)
        bonusTap_ = BonusTap::None;
    switch (screen) {
        case Screen::Menu:
        case Screen::Result: {
            targetLane_ = -1.f;
            if (held_) {
                Release();
                return;
            }
            if (!Reacted(screen, frameTime))
                return;
            engine::Vec2 at{540.f, 960.f};
            if (screen == Screen::Result) {
                const engine::Button* button = ResultButton();
                if (button == nullptr)
                    return;
                at = button->GetComponent<engine::RectTransform>()->ScreenRect().Center();
            }
            Press(at);
            tapPending_ = true;
            return;
        }
        case Screen::Foam:
            lastScreen_ = screen;
            if (!held_)
                Press(finger_);
            return;
        case Screen::Playing:
            break;
    }
    lastScreen_ = screen;
    if (StepBonusTap())
        return;
    const InputController* steering = Steering();
    PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    if (steering == nullptr || steering->Span() <= 0.f || loadout == nullptr ||
        loadout->Player() == nullptr)
        return;
    const engine::Vec2 band = steering->Band();
    const float span = steering->Span();
    auto pixelOf = [&](float lane) {
        return band.x + std::clamp(lane / span, 0.f, 1.f) * (band.y - band.x);
    };
    if (targetLane_ < 0.f || frameTime >= nextPlanAt_) {
        const LevelView view = level_.LookAround(kLookBehind, RoutePlanner::kSight + kLookBeyond);
        if (!view.playing)
            return;
        Carried carried;
        carried.inHand = {loadout->damagePS(), loadout->DestructionTime()};
        for (Equip slot : {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes})
            carried.clothing[static_cast<std::size_t>(slot)] = loadout->EquipCount(slot);
        targetLane_ = planner_.Plan(view, Rules(view), carried, span);
        nextPlanAt_ = frameTime + kPlanEvery;
        if (engine::SceneObject* item = held_ ? BonusToTap(view, span, band) : nullptr) {
            bonus_ = item;
            steerFinger_ = finger_;
            Release();
            bonusTap_ = BonusTap::Lifted;
            return;
        }
    }
    if (!held_) {
        const float x = loadout->Player()->GetTransform().Position().x;
        Press({pixelOf(std::clamp(x, 0.f, span)), finger_.y});
        return;
    }
    const float goal = pixelOf(targetLane_);
    const float step = kFingerSpeed * dt;
    const float x = finger_.x + std::clamp(goal - finger_.x, -step, step);
    if (x != finger_.x)
        MoveFinger({x, finger_.y});
}

bool Autoplayer::StepBonusTap() {
    switch (bonusTap_) {
        case BonusTap::None:
            return false;
        case BonusTap::Lifted: {
            engine::SceneObject* item = bonus_.Get();
            engine::Vec2 at;
            if (item != nullptr && BonusPoint(*item, at)) {
                Press(at);
                tapped_.push_back(item);
                bonusTap_ = BonusTap::Down;
            } else {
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

bool Autoplayer::BonusPoint(const engine::SceneObject& item, engine::Vec2& at) {
    engine::Scene& scene = item.GetScene();
    const engine::Camera* camera = engine::Camera::Main(scene);
    if (camera == nullptr)
        return false;
    const engine::Vec3 p = camera->WorldToScreenPoint(item.GetTransform().Position());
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

engine::SceneObject* Autoplayer::BonusToTap(const LevelView& view, float span, engine::Vec2 band) {
    engine::SceneObject* level = CurrentLevel();
    if (level == nullptr)
        return nullptr;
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
        const float tapX = span * std::min(1.f, static_cast<float>(d) / (band.y - band.x));
        const float reach = view.characterRadius + kTapClearSide;
        const float xMin = std::min(view.character.x, tapX) - reach;
        const float xMax = std::max(view.character.x, tapX) + reach;
        const float zMin = view.character.z - kTapClearBehind;
        const float zMax = view.character.z + kTapClearAhead;
        const bool clear =
            std::none_of(view.things.begin(), view.things.end(), [&](const SeenThing& t) {
                return t.xMax > xMin && t.xMin < xMax && t.zMax > zMin && t.zMin < zMax;
            });
        if (clear)
            return &object;
    }
    return nullptr;
}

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
        toolKnown_[index] = true;
        const ToolSettings::Tool* tool = loadout.ToolTable().GetTool(t.tool);
        rules_.tools[index] =
            tool != nullptr ? ToolStrength{tool->Damage, tool->AnimTime} : rules_.bareHand;
    }
    return rules_;
}

}  // namespace app
