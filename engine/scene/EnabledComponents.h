// EnabledComponents<T>: the components of one type that are enabled on active
// objects of a scene, in the order they became so.
//
// A component type keeps its list as a scene extension: it adds itself in
// OnEnable and removes itself in OnDisable (which also runs at destruction and at
// scene teardown), so the list never holds a dead component. Systems that visit
// every component of a type each frame (drawing, audio, the main camera lookup)
// walk this list instead of searching the scene. Adding allocates only when the
// list outgrows its largest size so far; removal keeps the order.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

template <class T>
class EnabledComponents {
public:
    explicit EnabledComponents(Scene&) {}

    static EnabledComponents& Of(Scene& scene) { return scene.Extension<EnabledComponents>(); }

    void Add(T* component) { items_.push_back(component); }
    void Remove(T* component) {
        items_.erase(std::remove(items_.begin(), items_.end(), component), items_.end());
    }
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace engine
