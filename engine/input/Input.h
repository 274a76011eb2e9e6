// The primary pointer (left mouse button or first touch) as the game reads it.
//
// Backends (the desktop window, the browser's touch events, the simulator's
// script) queue pointer events at any time; BeginFrame, called once at the start
// of every frame, turns the queued events into this frame's state: held, went
// down this frame, went up this frame, position in screen pixels with the origin
// at the bottom-left. A press and release queued for the same frame report both
// edges and leave the pointer up. Scroll wheel turns queued during a frame add
// up to the next frame's scroll delta. Pending() shows the events queued for the
// coming frame (what a replay records). The pointer is the current session's
// (kept in its context, SessionContext.h): a new session starts with it up and
// nothing queued, and two sessions never see each other's.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

enum class PointerEventKind { Down, Move, Up };

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Move;
    Vec2 position{};
};

class Input {
public:
    static bool PointerHeld();
    static bool PointerWentDown();
    static bool PointerWentUp();
    static Vec2 PointerPosition();
    // Movement of the pointer since the previous frame.
    static Vec2 PointerDelta();
    // Scrolling this frame (wheel steps; +y away from the user).
    static Vec2 ScrollDelta();

    static void Queue(PointerEvent event);
    // The events queued since the last BeginFrame, in order.
    static std::span<const PointerEvent> Pending();
    static void QueueScroll(Vec2 delta);
    static void BeginFrame();
};

}  // namespace engine
