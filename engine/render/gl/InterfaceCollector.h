// Which text labels and images to draw this frame, and in what order.
//
// Screen-space parts (an image or a label with a layout rectangle under a
// canvas) are drawn bottom first in the order the pointer hit test reads top
// first: canvases by sortingOrder (higher on top), then scene order (later on
// top), so what the player sees on top is what takes the tap. Other labels are
// drawn in the world. A part is drawn while it is enabled on an active object
// and, on screen, while its canvas is shown. The candidates are listed once per
// change of scene order (one search of the scene); each frame only filters and
// sorts them, which allocates nothing once the lists have their size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class RectTransform;
class TextLabel;

class InterfaceCollector {
public:
    struct Element {
        const Image* image = nullptr;  // one of image and label is set
        const TextLabel* label = nullptr;
        const RectTransform* rect = nullptr;
        const Canvas* canvas = nullptr;
        std::size_t order = 0;  // scene order
    };

    // The screen-space parts to draw, bottom first.
    std::span<const Element> Screen(Scene& scene);
    // The labels to draw in the world, in scene order.
    std::span<const TextLabel* const> World(Scene& scene);

private:
    void Refresh(Scene& scene);

    std::uint64_t version_ = 0;
    bool listed_ = false;
    std::vector<Element> elements_;
    std::vector<const TextLabel*> labels_;
    std::vector<Element> screen_;
    std::vector<const TextLabel*> world_;
};

}  // namespace engine
