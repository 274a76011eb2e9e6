#include "apps/common/Autoplayer.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Gameplay/EndOfLevelController.h"
#include "game/Gameplay/InputController.h"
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
        const LevelView view = LookAtLevel();
        if (!view.playing)
            return;
        Carried carried;
        carried.inHand = {loadout->damagePS(), loadout->DestructionTime()};
        for (Equip slot : {Equip::hat, Equip::shirt, Equip::pants, Equip::shoes})
            carried.clothing[static_cast<std::size_t>(slot)] = loadout->EquipCount(slot);
        targetLane_ = planner_.Plan(view, Rules(view), carried, span);
        nextPlanAt_ = frameTime + kPlanEvery;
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
