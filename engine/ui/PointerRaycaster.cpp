#include "engine/ui/PointerRaycaster.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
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

bool Before(const PointerHit& a, const PointerHit& b) {
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.object->InstanceId() < b.object->InstanceId();
}

}  // namespace

void PointerRaycaster::Refresh() {
    const std::uint64_t version = scene_.OrderVersion();
    if (listed_ && version == version_)
        return;
    listed_ = true;
    version_ = version;
    elements_.clear();
    boxes_.clear();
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
        elements_.push_back({c, graphic, rect, canvas, i});
    }
}

void PointerRaycaster::Raycast(Vec2 screenPoint, std::vector<PointerHit>& hits) {
    hits.clear();
    Refresh();
    RaycastInterface(screenPoint, hits);
    RaycastWorld(screenPoint, hits);
}

PointerHit PointerRaycaster::RaycastFirst(Vec2 screenPoint) {
    Refresh();
    SortElements();
    for (const Element& e : elements_) {
        if (ElementHit(e, screenPoint))
            return InterfaceHit(e.component->Owner(), screenPoint);
    }
    PointerHit first;
    const Camera* camera = Camera::Main(scene_);
    if (camera == nullptr)
        return first;
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    const std::uint32_t mask = camera->EventMask();
    if (WorldPointerRaycaster* world = scene_.Service<WorldPointerRaycaster>())
        world->RaycastFirst(ray, mask, first);
    for (BoxCollider2D* box : boxes_) {
        float distance = 0.f;
        if (!HookCaller::Receives(*box) || ((mask >> box->Owner().Layer()) & 1u) == 0 ||
            !box->Raycast(ray, distance))
            continue;
        PointerHit hit;
        hit.object = &box->Owner();
        hit.distance = distance;
        hit.point = ray.GetPoint(distance);
        if (first.object == nullptr || Before(hit, first))
            first = hit;
    }
    return first;
}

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

bool PointerRaycaster::ElementHit(const Element& e, Vec2 screenPoint) const {
    return HookCaller::Receives(*e.component) && e.canvas->IsShown() &&
           (e.graphic == nullptr || e.graphic->RaycastTarget()) &&
           e.rect->ScreenRect().Contains(screenPoint);
}

void PointerRaycaster::RaycastInterface(Vec2 screenPoint, std::vector<PointerHit>& hits) {
    SortElements();
    for (const Element& e : elements_) {
        SceneObject& object = e.component->Owner();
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
