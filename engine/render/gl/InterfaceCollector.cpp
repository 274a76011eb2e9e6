/*
 * Keeps candidate lists of screen elements and world labels and filters them on request. Screen
 * and World both call Refresh first, which rebuilds the two lists only when the scene's order
 * version has changed. Activity and canvas visibility are not part of those lists, so they are
 * tested on each call. The returned spans point into member vectors and hold until the same method
 * is called again.
 */
#include "engine/render/gl/InterfaceCollector.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {

void InterfaceCollector::Refresh(Scene& scene) {
    const std::uint64_t version = scene.OrderVersion();
    // listed_ forces the first listing, when version_ is still 0 and could match by chance.
    if (listed_ && version == version_)
        return;
    listed_ = true;
    version_ = version;
    elements_.clear();
    labels_.clear();
    const std::vector<Component*>& order = scene.ComponentsInOrder();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto* image = ComponentCast<Image>(order[i]);
        const auto* label = ComponentCast<TextLabel>(order[i]);
        if (image == nullptr && label == nullptr)
            continue;
        const auto* rect = order[i]->GetComponent<RectTransform>();
        const auto* canvas = order[i]->GetComponentInParent<Canvas>(true);
        // A label lacking a rectangle or a canvas falls to the world list; an image lacking either
        // is dropped.
        if (rect != nullptr && canvas != nullptr) {
            elements_.push_back({image, label, rect, canvas, i});
        } else if (label != nullptr) {
            labels_.push_back(label);
        }
    }
}

std::span<const InterfaceCollector::Element> InterfaceCollector::Screen(Scene& scene) {
    Refresh(scene);
    screen_.clear();
    for (const Element& e : elements_) {
        const Component* part = e.image != nullptr ? static_cast<const Component*>(e.image)
                                                   : static_cast<const Component*>(e.label);
        if (part->IsActiveAndEnabled() && e.canvas->IsShown())
            screen_.push_back(e);
    }
    // Scene indices are unique, so no ties remain and the unstable sort still gives one fixed
    // order.
    std::sort(screen_.begin(), screen_.end(), [](const Element& a, const Element& b) {
        const int oa = a.canvas->SortingOrder();
        const int ob = b.canvas->SortingOrder();
        return oa != ob ? oa < ob : a.order < b.order;
    });
    return screen_;
}

std::span<const TextLabel* const> InterfaceCollector::World(Scene& scene) {
    Refresh(scene);
    world_.clear();
    for (const TextLabel* label : labels_) {
        if (label->IsActiveAndEnabled())
            world_.push_back(label);
    }
    return world_;
}

}  // namespace engine
