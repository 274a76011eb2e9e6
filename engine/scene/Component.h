// Base of every behaviour attached to a scene object.
//
// Hooks, called by the scene and the physics, each at most as described:
//   OnCreate   once, the first time the object is active in the hierarchy
//   OnEnable   each time the component becomes enabled on an active object
//   OnStart    once, before the first OnTick, when created and enabled
//   OnTick     every frame while enabled on an active object, after OnStart
//   OnPhysicsStep  every fixed physics step while enabled on an active object
//   OnDisable  each time it stops being enabled or active (and before OnDestroy)
//   OnDestroy  once at destruction, when OnCreate had run
//   contact and trigger hooks: from the physics, after each step
// A component whose destruction is queued receives no further enable, start,
// tick or physics hooks; it stays in the scene (and in queries) until the end of
// the frame. Timed routines run on the component only while it is enabled on an
// active object (see engine/routine/Routine.h). The start, tick, physics-step,
// contact and trigger hooks reach only the classes that override them
// (ComponentType.h); a hook left alone is never called.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/memory/ObjectStorage.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/ValidationReport.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Contact;
template <class T>
class EnabledComponents;

class Component : public Object, public RoutineOwner {
public:
    // Components live in the scene's pooled storage (ObjectStorage.h); a class
    // reports its own size for the storage set aside for copies.
    static void* operator new(std::size_t size) { return ObjectStorage::Allocate(size); }
    static void operator delete(void* block) noexcept { ObjectStorage::Free(block); }
    virtual std::size_t StorageSize() const = 0;

    Component() = default;
    ~Component() override = default;
    Component(const Component&) = delete;

    virtual std::string_view TypeName() const = 0;
    virtual std::unique_ptr<Component> NewOfSameType() const = 0;
    // The concrete class's type id and the hooks it overrides (ENGINE_COMPONENT).
    virtual ComponentTypeId TypeId() const = 0;
    virtual HookSet OverriddenHooks() const = 0;
    // Lists the authored fields (see FieldVisitor.h).
    virtual void Reflect(FieldVisitor&) {}
    // Called on a template's component when room is set aside for `copies` of it
    // in `scene` (Scene::ReserveCopies): a class that joins a list of its scene's
    // when enabled makes room in it there.
    virtual void ReserveForCopies(Scene& /*scene*/, std::size_t /*copies*/) const {}
    // Reports authored values the component cannot work with; called once after loading.
    virtual void Validate(ValidationReport&) const {}

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    std::string_view LogName() const override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    inline bool IsDestroyQueued() const;
    bool HasStarted() const { return started_; }

    // Runs the routine's first step at once; later steps run in the routine phase of
    // the frame loop. Refused (null handle, with a warning) on an inactive object or
    // a disabled component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnTick(float /*dt*/) {}
    virtual void OnPhysicsStep(float /*step*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class Scene;
    friend struct HookCaller;
    template <class T>
    friend class EnabledComponents;
    friend ComponentTypeId detail::TypeIdOf(const Component&);

    SceneObject* owner_ = nullptr;
    ComponentTypeId typeId_ = kNoComponentType;  // stamped by the scene on attach
    HookSet hooks_ = kAllHooks;                  // likewise
    bool enabled_ = true;
    bool created_ = false;       // OnCreate ran
    bool enabledState_ = false;  // OnEnable ran and OnDisable did not follow yet
    bool started_ = false;
    bool destroyQueued_ = false;
    std::size_t enabledListIndex_ = 0;  // its place in its type's EnabledComponents list
};

// The engine's way into the hooks (physics reports and other engine systems).
struct HookCaller {
    static void ContactBegin(Component& c, const Contact& k) { c.OnContactBegin(k); }
    static void ContactEnd(Component& c, const Contact& k) { c.OnContactEnd(k); }
    static void TriggerEnter(Component& c, Collider& o) { c.OnTriggerEnter(o); }
    static void TriggerStay(Component& c, Collider& o) { c.OnTriggerStay(o); }
    static void TriggerExit(Component& c, Collider& o) { c.OnTriggerExit(o); }
    static void PhysicsStep(Component& c, float step) { c.OnPhysicsStep(step); }
    // Whether the component takes hooks now: created, enabled, active, not being destroyed.
    static bool Receives(const Component& c) { return c.enabledState_ && !c.IsDestroyQueued(); }
    // Whether its class overrides one of `hooks`.
    static bool Overrides(const Component& c, HookSet hooks) { return (c.hooks_ & hooks) != 0; }
};

inline ComponentTypeId detail::TypeIdOf(const Component& component) {
    return component.typeId_;
}

namespace detail {
// The member function pointer types of the hooks as Component declares them; a
// class whose &Type::OnTick has another type overrides OnTick.
using StartHook = void (Component::*)();
using TickHook = void (Component::*)(float);
using ContactHook = void (Component::*)(const Contact&);
using TriggerHook = void (Component::*)(Collider&);
}  // namespace detail

}  // namespace engine

#define ENGINE_HOOK_BIT(Type, Hook, Declared, Bit) \
    (std::is_same_v<decltype(&Type::Hook), ::engine::detail::Declared> ? 0u : unsigned{Bit})

// Declares a concrete component type; put it first in the class body. It names
// the type for content files, lets the scene make copies of it and gives it its
// type id and the set of hooks it overrides.
#define ENGINE_COMPONENT(Type)                                                                \
public:                                                                                       \
    static constexpr std::string_view kTypeName = #Type;                                      \
    std::string_view TypeName() const override {                                              \
        return kTypeName;                                                                     \
    }                                                                                         \
    std::unique_ptr<::engine::Component> NewOfSameType() const override {                     \
        return std::make_unique<Type>();                                                      \
    }                                                                                         \
    std::size_t StorageSize() const override {                                                \
        return sizeof(Type);                                                                  \
    }                                                                                         \
    ::engine::ComponentTypeId TypeId() const override {                                       \
        return ::engine::detail::ComponentTypeIdOf<Type>();                                   \
    }                                                                                         \
    ::engine::HookSet OverriddenHooks() const override {                                      \
        return static_cast<::engine::HookSet>(                                                \
            ENGINE_HOOK_BIT(Type, OnStart, StartHook, ::engine::kHookStart) |                 \
            ENGINE_HOOK_BIT(Type, OnTick, TickHook, ::engine::kHookTick) |                    \
            ENGINE_HOOK_BIT(Type, OnPhysicsStep, TickHook, ::engine::kHookPhysicsStep) |      \
            ENGINE_HOOK_BIT(Type, OnContactBegin, ContactHook, ::engine::kHookContactBegin) | \
            ENGINE_HOOK_BIT(Type, OnContactEnd, ContactHook, ::engine::kHookContactEnd) |     \
            ENGINE_HOOK_BIT(Type, OnTriggerEnter, TriggerHook, ::engine::kHookTriggerEnter) | \
            ENGINE_HOOK_BIT(Type, OnTriggerStay, TriggerHook, ::engine::kHookTriggerStay) |   \
            ENGINE_HOOK_BIT(Type, OnTriggerExit, TriggerHook, ::engine::kHookTriggerExit));   \
    }

#include "engine/scene/SceneObject.h"

namespace engine {
bool Component::IsDestroyQueued() const {
    return destroyQueued_ || owner_->IsDestroyQueued();
}
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
}  // namespace engine
