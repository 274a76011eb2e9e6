/*
 * Finds what lies under a screen point, interface elements first and then the world seen by the
 * main camera. Refresh lists the elements and boxes of the scene, and both queries call it before
 * they read those lists. Raycast collects every hit, while RaycastFirst returns the topmost one
 * and remembers it. It reuses that answer as long as a stamp of everything the test reads compares
 * equal, with one stamp for the interface and one for the world, so a still pointer over a still
 * scene costs no new hit test.
 */
#include "engine/ui/PointerRaycaster.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceChanges.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WorldPointerRaycaster.h"

namespace engine {

namespace {

PointerHit InterfaceHit(SceneObject& object, Vec2 screenPoint) {
    PointerHit hit;
    hit.object = &object;
    hit.point = {screenPoint.x, screenPoint.y, 0.f};
    hit.interface = true;
    return hit;
}

// Nearest first; equal distances fall back to the instance id, so the order does not depend on how
// the hits were gathered.
bool Before(const PointerHit& a, const PointerHit& b) {
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.object->InstanceId() < b.object->InstanceId();
}

}  // namespace

// Rebuilds the lists only when the scene order version has moved. Whether a listed component is
// enabled, shown or on a seen layer is not settled here but at each test, so those may change
// without a rebuild.
void PointerRaycaster::Refresh() {
    const std::uint64_t version = scene_.OrderVersion();
    if (listed_ && version == version_)
        return;
    listed_ = true;
    version_ = version;
    elements_.clear();
    boxes_.clear();
    layoutTransforms_.clear();
    layoutCanvases_.clear();
    std::vector<std::pair<const Canvas*, const Transform*>>& layouts = layoutScratch_;
    layouts.clear();
    const std::vector<Component*>& order = scene_.ComponentsInOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        Component* c = order[i];
        if (auto* box = ComponentCast<BoxCollider2D>(c)) {
            boxes_.push_back(box);
            continue;
        }
        const auto* graphic = ComponentCast<Graphic>(c);
        if (graphic == nullptr && ComponentCast<Selectable>(c) == nullptr)
            continue;
        const auto* rect = c->GetComponent<RectTransform>();
        const auto* canvas = c->GetComponentInParent<Canvas>(true);
        if (rect == nullptr || canvas == nullptr)
            continue;  // not laid out on a canvas: drawn in the world, never hit here
        // The index i is kept as the scene order, which SortElements needs after it has rearranged
        // the list.
        elements_.push_back({c, graphic, rect, canvas, i});
        // The element's rectangle reads the local scales of its own object and of
        // the objects with rectangles above it, up to its canvas's.
        for (const SceneObject* o = &c->Owner();
             o != nullptr && o->GetComponent<Canvas>() == nullptr; o = o->Parent()) {
            if (o->GetComponent<RectTransform>() != nullptr)
                layouts.emplace_back(canvas, &o->GetTransform());
        }
    }
    // Sorting brings the transforms of one canvas together and puts repeats side by side, so a
    // parent shared by several elements is counted once.
    std::sort(layouts.begin(), layouts.end());
    layouts.erase(std::unique(layouts.begin(), layouts.end()), layouts.end());
    for (const auto& [canvas, transform] : layouts) {
        // Each canvas is stored with the end of its run in layoutTransforms_. With three
        // transforms under the first canvas and two under the second, the ends are 3 and 5, and
        // InterfaceNow reads 0 to 2 and then 3 to 4.
        if (layoutCanvases_.empty() || layoutCanvases_.back().first != canvas)
            layoutCanvases_.emplace_back(canvas, 0);
        layoutTransforms_.push_back(transform);
        layoutCanvases_.back().second = layoutTransforms_.size();
    }
}

// Gathers what an interface hit depends on; RaycastFirst tests the elements again when any part
// differs from the last stamp. An input added to ElementHit or SortElements has to show up here as
// well, or an old hit would be returned.
PointerRaycaster::InterfaceStamp PointerRaycaster::InterfaceNow(Vec2 screenPoint) {
    InterfaceStamp stamp;
    stamp.point = screenPoint;
    stamp.order = scene_.OrderVersion();
    stamp.activity = scene_.ActivityVersion();
    stamp.changes = InterfaceChanges::Version(scene_);
    std::size_t from = 0;
    for (const auto& [canvas, end] : layoutCanvases_) {
        // Scales under a hidden canvas are left out, so an animation there does not force a new
        // test.
        if (canvas->IsShown()) {
            for (std::size_t i = from; i < end; ++i)
                stamp.scales += layoutTransforms_[i]->LocalScaleVersion();
        }
        from = end;
    }
    stamp.width = Screen::Width();
    stamp.height = Screen::Height();
    stamp.insets = Screen::SafeInsets();
    return stamp;
}

// Does the same for the boxes, with the camera's settings and layers. Only boxes are covered:
// RaycastFirst does not use this stamp when the physics world may be hit.
PointerRaycaster::WorldStamp PointerRaycaster::WorldNow(Vec2 screenPoint, const Camera& camera) {
    WorldStamp stamp;
    stamp.point = screenPoint;
    stamp.camera = &camera;
    stamp.fieldOfView = camera.AuthoredFieldOfView();
    stamp.keepWidth = camera.KeepWidthBelowAspect();
    stamp.nearClip = camera.NearClip();
    stamp.aspect = camera.Aspect();
    stamp.mask = camera.EventMask();
    stamp.order = scene_.OrderVersion();
    stamp.activity = scene_.ActivityVersion();
    stamp.layers = scene_.LayersVersion();
    stamp.width = Screen::Width();
    stamp.height = Screen::Height();
    const SceneObject& eye = camera.Owner();
    bool cameraRead = false;
    for (const BoxCollider2D* box : boxes_) {
        if (!HookCaller::Receives(*box))
            continue;  // hit by nothing; taking hooks again changes the activity version
        const Vec2 size = box->Size();
        const Vec2 offset = box->Offset();
        // The box's own values count too (no version of their own): fold their bits in.
        for (const float f : {size.x, size.y, offset.x, offset.y}) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &f, sizeof bits);
            // Multiplying by 31 makes the order count: from 0, the values 2 and 3 give 65, but 3
            // and 2 give 95. A plain sum would miss a swap of width and height.
            stamp.placements = stamp.placements * 31 + bits;
        }
        const SceneObject* o = &box->Owner();
        // Ends at the camera's object if the box is on or below it, else at null.
        while (o != nullptr && o != &eye)
            o = o->Parent();
        if (o == &eye) {
            // Below the camera: placed relative to it.
            for (o = &box->Owner(); o != &eye; o = o->Parent())
                stamp.placements = stamp.placements * 31 + o->GetTransform().LocalVersion();
            continue;
        }
        // Elsewhere: where the box and the camera stand in the world. A read first
        // settles each transform, so that a later move shows in its version.
        box->GetTransform().Position();
        stamp.placements = stamp.placements * 31 + box->GetTransform().WorldVersion();
        // The camera's own placement matters only to boxes that do not move with it, and is folded
        // in once however many there are.
        if (!cameraRead) {
            cameraRead = true;
            eye.GetTransform().Position();
            stamp.placements = stamp.placements * 31 + eye.GetTransform().WorldVersion();
        }
    }
    return stamp;
}

void PointerRaycaster::Raycast(Vec2 screenPoint, std::vector<PointerHit>& hits) {
    hits.clear();
    Refresh();
    RaycastInterface(screenPoint, hits);
    RaycastWorld(screenPoint, hits);
}

// An interface hit ends the search, so the world is looked at only where no element is hit. The
// two remembered answers are kept apart: a change in the world does not make the elements be
// tested again.
PointerHit PointerRaycaster::RaycastFirst(Vec2 screenPoint) {
    Refresh();
    const InterfaceStamp interface = InterfaceNow(screenPoint);
    if (!interfaceKnown_ || !(interface == interfaceStamp_)) {
        ++tests_;
        interfaceKnown_ = true;
        interfaceStamp_ = interface;
        // Null is remembered as well, meaning that no element is under the point.
        interfaceHit_ = nullptr;
        SortElements();
        for (const Element& e : elements_) {
            if (ElementHit(e, screenPoint)) {
                interfaceHit_ = &e.component->Owner();
                break;
            }
        }
    }
    if (interfaceHit_ != nullptr)
        return InterfaceHit(*interfaceHit_, screenPoint);

    const Camera* camera = Camera::Main(scene_);
    if (camera == nullptr)
        return PointerHit{};
    WorldPointerRaycaster* world = scene_.Service<WorldPointerRaycaster>();
    if (world != nullptr && world->MayHit(camera->EventMask())) {
        worldKnown_ = false;  // the physics world may have moved: no reuse
        ++tests_;
        return FirstWorldHit(*camera, screenPoint);
    }
    const WorldStamp stamp = WorldNow(screenPoint, *camera);
    if (!worldKnown_ || !(stamp == worldStamp_)) {
        ++tests_;
        worldKnown_ = true;
        worldStamp_ = stamp;
        worldHit_ = FirstWorldHit(*camera, screenPoint);
        return worldHit_;
    }
    // The distance is still right but the camera may have moved with the box, so the point is
    // taken again from the present ray.
    PointerHit hit = worldHit_;
    if (hit.object != nullptr)  // the same box, where the camera is now
        hit.point = camera->ScreenPointToRay(screenPoint).GetPoint(hit.distance);
    return hit;
}

// Keeps only the nearest hit instead of sorting a list. The physics hit, if there is one, is the
// first candidate and each box must come before it to replace it.
PointerHit PointerRaycaster::FirstWorldHit(const Camera& camera, Vec2 screenPoint) {
    PointerHit first;
    const std::uint32_t mask = camera.EventMask();
    // The ray is made once something may be hit (the physics world holds solids on
    // the camera's layers, or a box is on one).
    std::optional<Ray> ray;
    auto rayNow = [&]() -> const Ray& {
        if (!ray)
            ray = camera.ScreenPointToRay(screenPoint);
        return *ray;
    };
    WorldPointerRaycaster* world = scene_.Service<WorldPointerRaycaster>();
    if (world != nullptr && world->MayHit(mask))
        world->RaycastFirst(rayNow(), mask, first);
    for (BoxCollider2D* box : boxes_) {
        float distance = 0.f;
        // Bit n of the mask stands for layer n: a mask of 5 (binary 101) lets through layers 0 and
        // 2. The ray is tested last, so boxes ruled out earlier never cause it to be made.
        if (!HookCaller::Receives(*box) || ((mask >> box->Owner().Layer()) & 1u) == 0 ||
            !box->Raycast(rayNow(), distance))
            continue;
        PointerHit hit;
        hit.object = &box->Owner();
        hit.distance = distance;
        hit.point = rayNow().GetPoint(distance);
        if (first.object == nullptr || Before(hit, first))
            first = hit;
    }
    return first;
}

// Sorts elements_ in place, so the list is usually in order already and the check spares the sort.
// An element on a canvas of order 5 comes before one of order 0 wherever they stand in the scene.
void PointerRaycaster::SortElements() {
    // Topmost first: higher sorting order, then later in scene order.
    auto above = [](const Element& a, const Element& b) {
        const int oa = a.canvas->SortingOrder();
        const int ob = b.canvas->SortingOrder();
        return oa != ob ? oa > ob : a.order > b.order;
    };
    if (!std::is_sorted(elements_.begin(), elements_.end(), above))
        std::sort(elements_.begin(), elements_.end(), above);
}

// The rectangle is worked out last, only for elements that pass the other tests. An element listed
// for its Selectable alone has no graphic, and so no raycastTarget to turn it off.
bool PointerRaycaster::ElementHit(const Element& e, Vec2 screenPoint) const {
    return HookCaller::Receives(*e.component) && e.canvas->IsShown() &&
           (e.graphic == nullptr || e.graphic->RaycastTarget()) &&
           e.rect->ScreenRect().Contains(screenPoint);
}

void PointerRaycaster::RaycastInterface(Vec2 screenPoint, std::vector<PointerHit>& hits) {
    SortElements();
    for (const Element& e : elements_) {
        SceneObject& object = e.component->Owner();
        // An object with both an image and a button is listed twice; once it is the last hit, its
        // next element is skipped so that it is reported once.
        if (!hits.empty() && hits.back().object == &object)
            continue;
        if (ElementHit(e, screenPoint))
            hits.push_back(InterfaceHit(object, screenPoint));
    }
}

void PointerRaycaster::RaycastWorld(Vec2 screenPoint, std::vector<PointerHit>& hits) {
    const Camera* camera = Camera::Main(scene_);
    if (camera == nullptr)
        return;
    // Marks where the world hits begin. Only these are sorted by distance, which keeps the
    // interface hits ahead of them in their topmost-first order.
    const std::size_t first = hits.size();
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    const std::uint32_t mask = camera->EventMask();
    if (WorldPointerRaycaster* world = scene_.Service<WorldPointerRaycaster>())
        world->Raycast(ray, mask, hits);
    for (BoxCollider2D* box : boxes_) {
        float distance = 0.f;
        if (!HookCaller::Receives(*box) || ((mask >> box->Owner().Layer()) & 1u) == 0 ||
            !box->Raycast(ray, distance))
            continue;
        PointerHit hit;
        hit.object = &box->Owner();
        hit.distance = distance;
        hit.point = ray.GetPoint(distance);
        hits.push_back(hit);
    }
    std::sort(hits.begin() + static_cast<std::ptrdiff_t>(first), hits.end(), Before);
}

}  // namespace engine
