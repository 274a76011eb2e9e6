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
// Reuse: RaycastFirst keeps what it found with what it was found from. At the
// same screen point the interface's answer (an element, or none) holds while the
// scene's order and activity versions, the interface's changes
// (InterfaceChanges.h), the screen size and its safe insets and the local scales
// of the layout rectangles of the elements on shown canvases (their versions) are
// as they were. The colliders'
// answer holds while the world raycaster could hit nothing on the camera's
// layers, the same main camera has the same settings, and every 2D box lies
// where it lay: below the camera, as placed under it (the local versions of the
// objects between the box and the camera), or else in the world with the
// camera unmoved (world versions); then only the ray is made again, for the
// hit's world point. A held still finger over an unchanged interface so costs
// a few comparisons a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/platform/Device.h"
#include "engine/ui/PointerHit.h"

namespace engine {

class Scene;
class SceneObject;
class Component;
class RectTransform;
class Canvas;
class Camera;
class Graphic;
class BoxCollider2D;
class Transform;
struct Ray;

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

    // What an answer was found from (see Reuse above); equal stamps, equal answers.
    struct InterfaceStamp {
        Vec2 point{};
        std::uint64_t order = 0;
        std::uint64_t activity = 0;
        std::uint64_t changes = 0;
        std::uint64_t scales = 0;  // the sum of the layout rectangles' local scale versions
        int width = 0;
        int height = 0;
        ScreenInsets insets;  // where edge-pinned elements stand (RectTransform.h)
        bool operator==(const InterfaceStamp&) const = default;
    };
    struct WorldStamp {
        Vec2 point{};
        const Camera* camera = nullptr;
        float fieldOfView = 0.f;
        float keepWidth = 0.f;
        float nearClip = 0.f;
        float aspect = 0.f;
        std::uint32_t mask = 0;
        std::uint64_t order = 0;
        std::uint64_t activity = 0;
        std::uint64_t layers = 0;
        std::uint64_t placements = 0;  // local or world versions of the boxes' placements
        int width = 0;
        int height = 0;
        bool operator==(const WorldStamp&) const = default;
    };

    void Refresh();
    void SortElements();
    bool ElementHit(const Element& e, Vec2 screenPoint) const;
    void RaycastInterface(Vec2 screenPoint, std::vector<PointerHit>& hits);
    void RaycastWorld(Vec2 screenPoint, std::vector<PointerHit>& hits);
    InterfaceStamp InterfaceNow(Vec2 screenPoint);
    WorldStamp WorldNow(Vec2 screenPoint, const Camera& camera);
    PointerHit FirstWorldHit(const Camera& camera, Vec2 screenPoint);

    Scene& scene_;
    std::uint64_t version_ = 0;
    bool listed_ = false;
    std::vector<Element> elements_;
    std::vector<BoxCollider2D*> boxes_;
    // The transforms of the elements' layout rectangles, each once, by canvas
    // (canvases in the order of layoutCanvases_, each with where its run ends).
    std::vector<const Transform*> layoutTransforms_;
    std::vector<std::pair<const Canvas*, std::size_t>> layoutCanvases_;
    std::vector<std::pair<const Canvas*, const Transform*>> layoutScratch_;

    InterfaceStamp interfaceStamp_;
    SceneObject* interfaceHit_ = nullptr;
    bool interfaceKnown_ = false;
    WorldStamp worldStamp_;
    PointerHit worldHit_;
    bool worldKnown_ = false;
    std::uint64_t tests_ = 0;

public:
    // The hit tests RaycastFirst did, interface and world counted apart: what the
    // reuse above spared shows here (for tests and benchmarks).
    std::uint64_t TestsRun() const { return tests_; }
};

}  // namespace engine
