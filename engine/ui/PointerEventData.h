// What a pointer notification tells its handler.
//
// The pointer router keeps one of these per pointer and hands the same object to
// every notification, updating it as the pointer moves. Positions are screen
// pixels with the origin at the bottom-left; the primary pointer's id is 0.
// Object handles read as null once their object is destroyed.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerHit.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};
    // Movement since the previous frame.
    Vec2 delta{};
    // Where the current press began.
    Vec2 pressPosition{};
    // Presses on the same object within kMultiClickSeconds of each other count up; else 1.
    int clickCount = 0;
    // Game time of the last click.
    double clickTime = -1.0;
    Vec2 scrollDelta{};
    // The object that took the current press (its down or click handler), if any.
    Handle<SceneObject> pointerPress;
    // The object that may be or is being dragged, if any.
    Handle<SceneObject> pointerDrag;
    // The object the pointer is over while it is down.
    Handle<SceneObject> pointerEnter;
    bool dragging = false;
    // Whether releasing over the pressed object would count as a click.
    bool eligibleForClick = false;
    // What the pointer is over this frame (first hit of the hit test); the object
    // pointer is good for this frame only.
    PointerHit pointerCurrentRaycast;

    static constexpr double kMultiClickSeconds = 0.3;
};

}  // namespace engine
