// MakeRefSlot: the type-erased view of a reference member (T* or Handle<T>).
//
// Included by code that defines component or asset types, after the target
// types are complete (the scene and content headers include it). Assets are
// told apart by their base alone, so this header needs only its name.
#pragma once

#include <type_traits>

#include "engine/reflect/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

class Asset;  // content/Asset.h
namespace detail {

template <class T>
constexpr RefKind KindOf() {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return RefKind::SceneObject;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return RefKind::Transform;
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        return RefKind::Asset;
    } else {
        return RefKind::Component;
    }
}

template <class T>
std::string_view RefTypeName() {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return "SceneObject";
    } else if constexpr (std::is_same_v<T, Transform>) {
        return "Transform";
    } else if constexpr (requires { T::kTypeName; }) {
        return T::kTypeName;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return "Component";  // a base of components, like Graphic
    } else {
        return "Asset";
    }
}

template <class T>
Component* FindComponentOn(SceneObject& object) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return object.GetComponent<T>();
    } else {
        return nullptr;
    }
}

template <class M>
struct RefTarget;
template <class T>
struct RefTarget<T*> {
    using Type = std::remove_cv_t<T>;
};
template <class T>
struct RefTarget<Handle<T>> {
    using Type = std::remove_cv_t<T>;
};

template <class T>
T* CastTarget(Object* target) {
    if constexpr (std::is_same_v<T, Object>) {
        return target;
    } else {
        return dynamic_cast<T*>(target);
    }
}

}  // namespace detail

template <class M>
RefSlot MakeRefSlot(M& member) {
    using T = typename detail::RefTarget<M>::Type;
    static_assert(std::is_base_of_v<Object, T>,
                  "references point at scene objects, "
                  "transforms, components or assets");
    RefSlot slot;
    slot.kind = detail::KindOf<T>();
    slot.typeName = detail::RefTypeName<T>();
    slot.field = &member;
    if constexpr (std::is_pointer_v<M>) {
        slot.get = [](const void* f) -> Object* {
            return const_cast<T*>(*static_cast<const M*>(f));
        };
    } else {
        slot.get = [](const void* f) -> Object* { return static_cast<const M*>(f)->Get(); };
    }
    slot.set = [](void* f, Object* target) {
        T* typed = target != nullptr ? detail::CastTarget<T>(target) : nullptr;
        if (target != nullptr && typed == nullptr)
            return false;
        *static_cast<M*>(f) = typed;
        return true;
    };
    slot.findOn = &detail::FindComponentOn<T>;
    return slot;
}

}  // namespace engine
