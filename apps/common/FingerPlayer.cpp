/*
 * Queues the pointer events of one virtual finger according to the screen the game shows.
 * QueueInput is the entry: it first ends a tap left down by the frame before, then asks
 * WhatIsShown and either taps, holds the finger down or hands over to the derived player's Play.
 * Press, Release and MoveFinger queue the events and keep finger_ and held_ in step with them, so
 * a derived player must go through them.
 */
#include "apps/common/FingerPlayer.h"

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Gameplay/EndOfLevelController.h"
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

// The first usable button shown on the result window.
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

}  // namespace

FingerPlayer::Screen FingerPlayer::WhatIsShown() {
    // The order decides when several of these hold at once: the result window wins over the menu,
    // and both win over the end of the level.
    if (IsShown(Windows::Result))
        return Screen::Result;
    if (IsShown(Windows::Menu))
        return Screen::Menu;
    const EndOfLevelController* end = EndOfLevelController::Instance();
    if (end != nullptr && end->isEndOfLevel())
        return Screen::Foam;
    return Screen::Playing;
}

bool FingerPlayer::Reacted(Screen screen, double now) {
    // One draw per change of screen, not per frame, so the random sequence does not depend on how
    // many frames the wait lasts.
    if (screen != lastScreen_) {
        lastScreen_ = screen;
        // A draw of 500 waits 0.35 + 0.2 × 500 / 1000 = 0.45 s.
        reactAt_ = now + 0.35 + 0.2 * static_cast<double>(random_.Below(1000)) / 1000.0;
    }
    return now >= reactAt_;
}

void FingerPlayer::Press(engine::Vec2 at) {
    finger_ = at;
    engine::Input::Queue({engine::PointerEventKind::Down, at});
    held_ = true;
}

void FingerPlayer::Release() {
    engine::Input::Queue({engine::PointerEventKind::Up, finger_});
    held_ = false;
}

void FingerPlayer::MoveFinger(engine::Vec2 to) {
    finger_ = to;
    engine::Input::Queue({engine::PointerEventKind::Move, to});
}

void FingerPlayer::SlideTowards(float goal, float dt, float speed) {
    // At speed 1 a 60 Hz frame allows 2400 / 60 = 40 pixels, so a goal 100 pixels away takes steps
    // of 40, 40 and 20. `speed` and `dt` must not be negative, as std::clamp needs its lower bound
    // first.
    const float step = kFingerSpeed * speed * dt;
    const float x = finger_.x + std::clamp(goal - finger_.x, -step, step);
    if (x != finger_.x)
        MoveFinger({x, finger_.y});
}

void FingerPlayer::QueueInput(double frameTime, float dt) {
    if (tapPending_) {
        Release();
        tapPending_ = false;
        return;
    }
    const Screen screen = WhatIsShown();
    if (screen != Screen::Playing)
        Paused(screen);
    switch (screen) {
        case Screen::Menu:
        case Screen::Result: {
            // Reacted is not reached in this frame, so the reaction time starts after the finger
            // is up.
            if (held_) {
                Release();
                return;
            }
            if (!Reacted(screen, frameTime))
                return;
            engine::Vec2 at{540.f, 960.f};
            if (screen == Screen::Result) {
                const engine::Button* button = ResultButton();
                // The passed reaction time stays passed, so the button is looked for again in the
                // next frame.
                if (button == nullptr)
                    return;
                at = button->GetComponent<engine::RectTransform>()->ScreenRect().Center();
            }
            Press(at);
            // A tap does not move reactAt_: while the same screen stays, the next press comes two
            // frames after this one.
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
    Play(frameTime, dt);
}

}  // namespace app
