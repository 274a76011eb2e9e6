// The game's one pointer from a screen that reports several contacts (fingers
// on a touch screen, a mouse).
//
// The first contact that goes down while the pointer is up owns it until that
// contact goes up or is cancelled; what other contacts do meanwhile is ignored,
// so a second finger neither moves nor releases the pointer, and a finger still
// resting when the owner lifts does not take over (a new press does). The mouse
// without a button moves the free pointer (hover), as the desktop window's
// cursor does. Positions are game screen pixels (Letterbox::ToGame); events go
// to engine::Input, so down, held and up reach the game as on the desktop.
#pragma once

#include <optional>

#include "engine/math/Vec.h"

namespace app {

class SinglePointer {
public:
    static constexpr long kMouse = -1;  // the mouse's contact; touch identifiers are 0 or more

    void Press(long contact, engine::Vec2 position);
    void Move(long contact, engine::Vec2 position);
    // The contact went up, or the browser cancelled it (both release the pointer).
    void Release(long contact, engine::Vec2 position);
    // The screen stops taking input (the game pauses): the owner, if any, lifts
    // where it last was.
    void Cancel();

    // The contact holding the pointer, if any.
    std::optional<long> Owner() const { return owner_; }

private:
    std::optional<long> owner_;
    engine::Vec2 last_{};  // the owner's last position
};

}  // namespace app
