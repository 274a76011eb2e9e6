// The object pool: hands out reusable units by kind and takes them back, so
// units are made once and recycled.
//
// Get<T> hands out the idle unit of the kind returned earliest (first in, first
// out), reset; only when none waits does it copy the first template of
// `IPullablePrefabs` that is a T and an IPoolable of the kind (a copy at the
// template's own place, at the scene root, then reset, then put under `parent`
// keeping its world place). A reused unit is reset before its class is checked:
// one that is not a T leaves its idle list reset and the call returns null. Units
// that are out are not tracked; Add takes one back (Off first, then its kind is
// read) at the end of its kind's idle list. The pool never destroys a unit; an
// idle unit that the scene destroyed meanwhile is dropped from its list when it
// comes up, and the next one is taken. A parent whose destruction is queued is
// no live object and counts as none (the unit would go with it). No template
// for the kind and class: the warning "prefab not found" and null.
//
// Content names the class of each template, as the list holds components of
// several classes: "IPullablePrefabs": ["Pool/Templates/Cell:GridCell", ...].
#pragma once

#include <deque>
#include <map>
#include <type_traits>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/platform/Log.h"
#include "engine/scene/Transform.h"
#include "game/Common/SceneSingleton.h"
#include "game/Pool/IPoolable.h"

class Pool : public SceneSingleton<Pool> {
    ENGINE_COMPONENT(Pool)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("IPullablePrefabs", IPullablePrefabs);
    }

    // A unit of kind `type` as a T, or null. `parent` may be null: a reused unit
    // then keeps its parent and scale; under a parent it gets `localscale`, a new
    // copy keeps its template's scale.
    template <class T>
    T* Get(UnitType type, engine::Vec3 localscale, engine::Transform* parent);
    // Takes a unit back; each unit is returned once.
    void Add(IPoolable* unit);

private:
    struct Idle {
        IPoolable* unit = nullptr;
        engine::Handle<engine::Component> component;  // reads null once the unit is destroyed
    };

    // Takes the unit returned earliest of the kind off its list, skipping destroyed ones.
    IPoolable* TakeIdle(UnitType type);
    // A parent given and not on its way out (queued for destruction).
    static bool Live(const engine::Transform* parent) {
        return parent != nullptr && !parent->Owner().IsDestroyQueued();
    }

    std::vector<engine::Component*> IPullablePrefabs;
    std::map<UnitType, std::deque<Idle>> pullableLists;
};

template <class T>
T* Pool::Get(UnitType type, engine::Vec3 localscale, engine::Transform* parent) {
    static_assert(std::is_base_of_v<engine::Component, T>, "pooled units are components");
    if (IPoolable* unit = TakeIdle(type)) {
        unit->Reset();
        T* typed = dynamic_cast<T*>(unit);
        if (typed == nullptr)
            return nullptr;
        if (engine::Transform* own = unit->Transform(); Live(parent) && own != nullptr) {
            own->Owner().SetParent(&parent->Owner(), true);
            own->SetLocalScale(localscale);
        }
        return typed;
    }
    for (engine::Component* prefab : IPullablePrefabs) {
        auto* typed = dynamic_cast<T*>(prefab);
        auto* poolable = dynamic_cast<IPoolable*>(prefab);
        if (typed == nullptr || poolable == nullptr || poolable->Type() != type)
            continue;
        T& copy = GetScene().InstantiateComponent(*typed);
        auto& unit = dynamic_cast<IPoolable&>(copy);
        unit.Reset();
        if (engine::Transform* own = unit.Transform(); Live(parent) && own != nullptr)
            own->Owner().SetParent(&parent->Owner(), true);
        return &copy;
    }
    engine::Log::Warning("prefab not found", this);
    return nullptr;
}
