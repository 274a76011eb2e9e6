// Template members of SceneObject (included at the end of SceneObject.h).
#pragma once

namespace engine {

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    AttachNewComponent(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (T* typed = ComponentCast<T>(c.get()))
            return typed;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (T* typed = ComponentCast<T>(c.get()))
            out.push_back(typed);
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* found = GetComponent<T>())
        return found;
    for (const SceneObject* child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    }
    return nullptr;
}

template <class T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return;
    GetComponents<T>(out);
    for (const SceneObject* child : children_)
        child->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_)
            continue;
        if (T* found = o->GetComponent<T>())
            return found;
    }
    return nullptr;
}

}  // namespace engine

#include "engine/scene/RefSlot.h"
