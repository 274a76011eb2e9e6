#include "apps/common/Autoplayer.h"

#include <algorithm>
#include <cmath>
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

// What a tool saves on walls, in seconds of blows, as a player would rank them.
float ToolValue(ToolTypes tool) {
    switch (tool) {
        case ToolTypes::Sledge:
            return 2.0f;
        case ToolTypes::Ram:
            return 1.5f;
        case ToolTypes::Axe:
            return 1.0f;
        case ToolTypes::Hand:
            return 0.f;
    }
    return 0.f;
}

bool HasCompleteSet(const PlayerStatsInstance& loadout) {
    for (Equip slot : {Equip::hat, Equip::pants, Equip::shirt, Equip::shoes}) {
        if (loadout.EquipCount(slot) >= loadout.SetSize())
            return true;
    }
    return false;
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
    const LevelView view = LookAtLevel();
    if (steering == nullptr || !view.playing || steering->Span() <= 0.f)
        return;
    const engine::Vec2 band = steering->Band();
    const float span = steering->Span();
    auto pixelOf = [&](float lane) {
        return band.x + std::clamp(lane / span, 0.f, 1.f) * (band.y - band.x);
    };
    const float lane = ChooseLane(view);
    if (!held_) {
        Press({pixelOf(std::clamp(view.character.x, 0.f, span)), finger_.y});
        return;
    }
    const float goal = pixelOf(lane);
    const float step = kFingerSpeed * dt;
    const float x = finger_.x + std::clamp(goal - finger_.x, -step, step);
    if (x != finger_.x)
        MoveFinger({x, finger_.y});
}

float Autoplayer::ChooseLane(const LevelView& view) {
    const InputController* steering = Steering();
    const float span = steering->Span();
    const float here = std::clamp(view.character.x, 0.f, span);
    if (targetLane_ < 0.f)
        targetLane_ = here;
    auto total = [&](float lane) { return LaneCost(view, lane) + 0.05f * std::fabs(lane - here); };
    float best = targetLane_;
    float bestCost = total(targetLane_);
    const float current = bestCost;
    for (float lane = 0.f; lane <= span + 1e-3f; lane += kLaneStep) {
        const float c = total(lane);
        if (c < bestCost) {
            best = lane;
            bestCost = c;
        }
    }
    if (bestCost < current - kSwitchMargin)
        targetLane_ = best;
    return targetLane_;
}

float Autoplayer::LaneCost(const LevelView& view, float lane) const {
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    const int damage = std::max(loadout->damagePS(), 1);
    const bool hasSet = HasCompleteSet(*loadout);
    // A tool in hand is worth what the least tool is worth; better ones are worth switching to.
    const float heldValue = damage > 1 ? ToolValue(ToolTypes::Axe) : 0.f;
    // Things to avoid count when the character would come near them, things to take
    // only when it would run well into them.
    const float avoidReach = view.characterRadius + 0.1f;
    const float takeReach = view.characterRadius - 0.15f;
    float cost = 0.f;
    for (const SeenThing& t : view.things) {
        if (t.zMax < view.character.z - avoidReach || t.zMin > view.character.z + kLookAhead)
            continue;
        const bool wanted = t.kind == SeenKind::Tool || t.kind == SeenKind::Clothing;
        const float reach = wanted ? takeReach : avoidReach;
        if (lane + reach < t.xMin || lane - reach > t.xMax)
            continue;
        switch (t.kind) {
            case SeenKind::Wall: {
                const int hp = std::max(t.hitPoints, 0);
                const int blows = (hp + damage - 1) / damage;
                float seconds =
                    static_cast<float>(blows) * loadout->hitDelay() + loadout->DestructionTime();
                if (t.takesClothing)
                    seconds += hasSet ? 1.5f : 1000.f;
                cost += seconds;
                break;
            }
            case SeenKind::Tool:
                cost -= ToolValue(t.tool) - heldValue;
                break;
            case SeenKind::Clothing:
                cost -= 0.4f;
                break;
            case SeenKind::Field:
                cost += 0.6f;
                break;
            case SeenKind::FinalBlock:
                break;
        }
    }
    return cost;
}

}  // namespace app
