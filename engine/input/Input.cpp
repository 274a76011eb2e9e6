/*
 * Turns queued pointer and scroll input into values that change only at BeginFrame. Queue and
 * QueueScroll add to the pending fields, BeginFrame folds those into the rest, and the getters
 * read the result from the current session's slot.
 */
#include "engine/input/Input.h"

#include "engine/context/SessionContext.h"

namespace engine {
namespace {
struct PointerState {
    bool held = false;
    bool wentDown = false;
    bool wentUp = false;
    Vec2 position{};
    Vec2 previous{};
    Vec2 scroll{};
    Vec2 pendingScroll{};
    std::vector<PointerEvent> pending;
};
PointerState& State() {
    return SessionContext::Current().Get<PointerState>();
}
}  // namespace

bool Input::PointerHeld() {
    return State().held;
}
bool Input::PointerWentDown() {
    return State().wentDown;
}
bool Input::PointerWentUp() {
    return State().wentUp;
}
Vec2 Input::PointerPosition() {
    return State().position;
}
Vec2 Input::PointerDelta() {
    return State().position - State().previous;
}

Vec2 Input::ScrollDelta() {
    return State().scroll;
}

void Input::Queue(PointerEvent event) {
    State().pending.push_back(event);
}

// The span views the pending list itself, so a later Queue or BeginFrame can invalidate it.
std::span<const PointerEvent> Input::Pending() {
    return State().pending;
}

void Input::QueueScroll(Vec2 delta) {
    State().pendingScroll = State().pendingScroll + delta;
}

void Input::BeginFrame() {
    PointerState& s = State();
    s.wentDown = false;
    s.wentUp = false;
    // Saved before the events apply, so x going 10, 14, 20 within one frame gives a delta of 10.
    s.previous = s.position;
    s.scroll = s.pendingScroll;
    s.pendingScroll = {};
    for (const PointerEvent& e : s.pending) {
        s.position = e.position;
        // A Down while held, or an Up while not held, moves the position but raises no edge.
        if (e.kind == PointerEventKind::Down && !s.held) {
            s.held = true;
            s.wentDown = true;
        } else if (e.kind == PointerEventKind::Up && s.held) {
            s.held = false;
            s.wentUp = true;
        }
    }
    s.pending.clear();
}

}  // namespace engine
