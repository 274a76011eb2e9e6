// EnabledComponents<T>: the components of one type that are enabled on active
// objects of a scene, in the order they became so.
//
// A component type keeps its list as a scene extension: it adds itself in
// OnEnable and removes itself in OnDisable (which also runs at destruction and at
// scene teardown), so the list never holds a dead component. Systems that visit
// every component of a type each frame (drawing, audio, the main camera lookup)
// walk this list instead of searching the scene. Adding allocates only when the
// list outgrows its largest size so far, keeping room then for the copies set
// aside at load (Reserve). Removal keeps the order and costs the
// same however long the list: a component knows its place, leaves a hole there,
// and the holes are closed up the next time the list is read.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

template <class T>
class EnabledComponents {
public:
    explicit EnabledComponents(Scene&) {}

    static EnabledComponents& Of(Scene& scene) { return scene.Extension<EnabledComponents>(); }

    void Add(T* component) {
        if (items_.size() == items_.capacity() && holes_ > 0)
            CloseHoles();  // a list no one reads would otherwise grow with every enable
        if (items_.size() == items_.capacity())
            items_.reserve(2 * items_.size() + reserved_ + 1);  // room for reserved copies kept
        component->enabledListIndex_ = items_.size();
        items_.push_back(component);
    }
    // Room for `more` components than the list holds now, and kept when it grows:
    // the copies set aside at load (Scene::ReserveCopies) join it without allocating.
    void Reserve(std::size_t more) {
        reserved_ += more;
        items_.reserve(items_.size() + reserved_);
    }
    void Remove(T* component) {
        items_[component->enabledListIndex_] = nullptr;
        ++holes_;
    }
    const std::vector<T*>& Items() {
        if (holes_ > 0)
            CloseHoles();
        return items_;
    }

private:
    void CloseHoles() {
        std::size_t kept = 0;
        for (T* component : items_) {
            if (component == nullptr)
                continue;
            component->enabledListIndex_ = kept;
            items_[kept++] = component;
        }
        items_.resize(kept);
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::size_t holes_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace engine
