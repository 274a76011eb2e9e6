// Turns the primary pointer's state into the pointer notifications of the scene
// objects under it (PointerHandlers.h). One per scene, as a scene extension; the
// frame loop runs it right after sampling the pointer (Runtime::SetPointerRouting).
//
// Each frame with pointer activity (held, pressed, released, scrolled) the hit
// test (PointerRaycaster.h) finds the object under the pointer: its first hit,
// found again only when something it depends on changed (a finger held still
// over an unchanged interface reuses the last one).
// A notification goes to the nearest object, from that one up its ancestors, with
// a component that takes it, and to every such component on that object that is
// enabled on an active object. Touch rules, one pointer (id 0):
//   press    enter (see below), down (its receiver is the pressed object; without
//            one, the click receiver is), click count, initialize potential drag
//            on the drag receiver;
//   held     enter/exit follow the pointer; once it is kMinDragPixels from the press
//            position, begin drag, then drag each frame it moves; a drag of another
//            object than the pressed one releases the press (up) and rules out
//            the click;
//   release  up on the pressed object; click when the click receiver under the
//            pointer is the pressed object and no drag ruled it out, else drop on
//            the drop receiver under the pointer if a drag was on; end drag; exit;
//   scroll   scroll to the receiver under the pointer.
// Enter and exit: the pointer is over the hit object and its ancestors; objects
// it comes over get enter (the hit object first), objects it leaves get exit, and
// a release leaves them all. A press and release in one frame run both in order.
// The event data (PointerEventData.h) is one object kept across frames. Scratch
// lists keep their capacity, so routing allocates nothing once warm.
#pragma once

#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerRaycaster.h"

namespace engine {

class Scene;
class SceneObject;

class PointerRouter final : public FrameStage {
public:
    static constexpr float kMinDragPixels = 10.f;
    // Room kept for the chain of objects under the pointer (deeper than any scene).
    static constexpr std::size_t kChainRoom = 64;

    explicit PointerRouter(Scene& scene) : raycaster_(scene) {
        hovered_.reserve(kChainRoom);
        chain_.reserve(kChainRoom);
    }

    void Advance(float dt) override;

    // The hit test the routing uses; `hits` is replaced, first hit first.
    void Raycast(Vec2 screenPoint, std::vector<PointerHit>& hits) {
        raycaster_.Raycast(screenPoint, hits);
    }
    // Its first hit alone, the one the routing goes by.
    PointerHit RaycastFirst(Vec2 screenPoint) { return raycaster_.RaycastFirst(screenPoint); }
    // The hit tests the routing's first hits ran (PointerRaycaster::TestsRun).
    std::uint64_t TestsRun() const { return raycaster_.TestsRun(); }

private:
    void Press(SceneObject* over);
    void Release(SceneObject* over);
    void Drag();
    void MoveOver(SceneObject* over);

    PointerRaycaster raycaster_;
    PointerEventData data_;
    Handle<SceneObject> lastPress_;  // the pressed object of the last release, for click counts
    std::vector<Handle<SceneObject>> hovered_;  // the hit object and its ancestors
    std::vector<SceneObject*> chain_;
};

}  // namespace engine
