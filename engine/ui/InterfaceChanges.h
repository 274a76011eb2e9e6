// A count of the changes to the interface's layout that no scene version tells:
// a layout rectangle's anchors, pivot, anchored position or size, a canvas's
// sorting order, a graphic's raycastTarget. Their setters mark it; the pointer's
// hit test (PointerRaycaster.h) reads it to know that the interface under a
// still pointer is as it was. One per scene, as a scene extension.
#pragma once

#include <cstdint>

#include "engine/scene/Scene.h"

namespace engine {

class InterfaceChanges {
public:
    explicit InterfaceChanges(Scene&) {}

    static void Mark(Scene& scene) { ++scene.Extension<InterfaceChanges>().version_; }
    static std::uint64_t Version(Scene& scene) {
        return scene.Extension<InterfaceChanges>().version_;
    }

private:
    std::uint64_t version_ = 0;
};

}  // namespace engine
