// Test components for the game's contracts: a resettable and clearable probe that
// counts its calls, and a window that counts how often it is shown and hidden.
#pragma once

#include "game/Common/IClearable.h"
#include "game/Common/IResetable.h"
#include "game/WindowsManager/WindowBase.h"

namespace testing_support {

class ResetProbe : public engine::Component, public IResetable, public IClearable {
    ENGINE_COMPONENT(ResetProbe)

    void ResetObj() override { ++resets; }
    void Clear() override { ++clears; }

    int resets = 0;
    int clears = 0;
};

class CountingWindow : public TELO::WindowsManager::WindowBase {
    ENGINE_COMPONENT(CountingWindow)

    void Show() override {
        ++shows;
        WindowBase::Show();
    }
    void Hide() override {
        ++hides;
        WindowBase::Hide();
    }

    int shows = 0;
    int hides = 0;
};

}  // namespace testing_support
