// The pointer's hit test: everything under a screen point, in the order the
// pointer meets it.
//
// Order: interface elements first, topmost first (canvases by sortingOrder, the
// higher on top, then later in scene order on top; within a canvas the later
// element in scene order is on top), one hit per object; then the 3D colliders
// (from the scene's WorldPointerRaycaster service, if one is installed) and the
// 2D box colliders hit by the main camera's ray through the point, nearest first
// (equal distances: the older object first), of both only those on layers of the
// camera's event mask. An interface element is a graphic
// with raycastTarget set, or a control, on an object with a layout rectangle
// under a shown canvas, hit inside its drawn rectangle.
// Data: the candidates (elements with their rectangle and canvas, box colliders)
// are listed once per change of scene order and filtered for activity at each
// test, so a test allocates nothing once the lists have their size; they are
// sorted again only when a canvas's sorting order moved them. RaycastFirst finds
// the first hit alone: the topmost element, else the nearest collider, with no
// camera ray at all when an element is hit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/ui/PointerHit.h"

namespace engine {

class Scene;
class Component;
class RectTransform;
class Canvas;
class Graphic;
class BoxCollider2D;

class PointerRaycaster {
public:
    explicit PointerRaycaster(Scene& scene) : scene_(scene) {}

    // Replaces `hits` with everything under the point.
    void Raycast(Vec2 screenPoint, std::vector<PointerHit>& hits);
    // The first of those hits; a hit without an object when there is none.
    PointerHit RaycastFirst(Vec2 screenPoint);

private:
    struct Element {
        Component* component = nullptr;
        const Graphic* graphic = nullptr;  // null for a control
        const RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;
        std::size_t order = 0;  // scene order
    };

    void Refresh();
    void SortElements();
    bool ElementHit(const Element& e, Vec2 screenPoint) const;
    void RaycastInterface(Vec2 screenPoint, std::vector<PointerHit>& hits);
    void RaycastWorld(Vec2 screenPoint, std::vector<PointerHit>& hits);

    Scene& scene_;
    std::uint64_t version_ = 0;
    bool listed_ = false;
    std::vector<Element> elements_;
    std::vector<BoxCollider2D*> boxes_;
};

}  // namespace engine
