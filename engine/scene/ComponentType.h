// Our own run-time types of components: a small number per concrete component
// class, the set of hooks the class overrides, and casts by those numbers.
//
// Every class declared with ENGINE_COMPONENT gets a ComponentTypeId, counted from
// 1 the first time the class is asked for one, and a HookSet: the hooks it (or a
// base between it and Component) overrides, read at compile time from the types
// of its member function pointers. The scene stamps both on a component when it
// is attached, so hook dispatch visits only the components that override a hook
// and queries never compare type names in the frame.
//
// ComponentCast<T> answers "is this component a T, and where is its T part?"
// for any class or interface T. The answer depends on the concrete class only,
// so it is worked out once per pair (concrete class, T) with the language's own
// cast and kept as a pointer offset in a table of T indexed by type id; later
// casts are one table read. The tables have a fixed size (kMaxComponentTypes
// entries, made when T is first asked for), so no cast allocates. Components
// without a type id (not attached, of a class derived from a concrete component
// without its own ENGINE_COMPONENT, which the scene detects when it attaches
// them, or of a class beyond the first kMaxComponentTypes) are cast the slow way
// every time. Single-threaded, like the scene.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

using ComponentTypeId = std::uint32_t;
inline constexpr ComponentTypeId kNoComponentType = 0;
inline constexpr std::size_t kMaxComponentTypes = 512;

// The hooks a component class overrides, one bit each.
using HookSet = std::uint16_t;
inline constexpr HookSet kHookStart = 1u << 0;
inline constexpr HookSet kHookTick = 1u << 1;
inline constexpr HookSet kHookPhysicsStep = 1u << 2;
inline constexpr HookSet kHookContactBegin = 1u << 3;
inline constexpr HookSet kHookContactEnd = 1u << 4;
inline constexpr HookSet kHookTriggerEnter = 1u << 5;
inline constexpr HookSet kHookTriggerStay = 1u << 6;
inline constexpr HookSet kHookTriggerExit = 1u << 7;
inline constexpr HookSet kAllHooks = 0xFFFFu;

namespace detail {

ComponentTypeId NextComponentTypeId(const std::type_info& type);

template <class T>
ComponentTypeId ComponentTypeIdOf() {
    static const ComponentTypeId id = NextComponentTypeId(typeid(T));
    return id;
}

// Whether `id` is the type id of `type` itself: a component of a class derived
// from a concrete component without ENGINE_COMPONENT of its own reports its
// base's id and is not trusted with it.
bool IsTypeIdOf(ComponentTypeId id, const std::type_info& type);

inline constexpr std::int32_t kCastUnknown = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kCastNone = kCastUnknown + 1;

// Offsets of the T part from the Component part, by concrete type id.
using CastTable = std::array<std::int32_t, kMaxComponentTypes>;
template <class T>
CastTable& CastOffsets() {
    static CastTable offsets = [] {
        CastTable unknown;
        unknown.fill(kCastUnknown);
        return unknown;
    }();
    return offsets;
}

inline ComponentTypeId TypeIdOf(const Component& component);

template <class T>
std::int32_t ResolveCast(Component& component, ComponentTypeId id) {
    T* typed = dynamic_cast<T*>(&component);
    const std::int32_t offset =
        typed == nullptr ? kCastNone
                         : static_cast<std::int32_t>(reinterpret_cast<char*>(typed) -
                                                     reinterpret_cast<char*>(&component));
    if (id != kNoComponentType)
        CastOffsets<T>()[id] = offset;
    return offset;
}

}  // namespace detail

// The component as a T (a class or an interface), or null when it is none.
template <class T>
T* ComponentCast(Component* component) {
    using Plain = std::remove_const_t<T>;
    if constexpr (std::is_base_of_v<Plain, Component>) {
        return component;
    } else {
        if (component == nullptr)
            return nullptr;
        const ComponentTypeId id = detail::TypeIdOf(*component);
        std::int32_t offset = detail::CastOffsets<Plain>()[id];
        if (offset == detail::kCastUnknown)
            offset = detail::ResolveCast<Plain>(*component, id);
        if (offset == detail::kCastNone)
            return nullptr;
        return reinterpret_cast<Plain*>(reinterpret_cast<char*>(component) + offset);
    }
}

template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<const T>(const_cast<Component*>(component));
}

}  // namespace engine
