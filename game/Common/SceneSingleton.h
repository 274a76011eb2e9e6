// SceneSingleton<T>: base of a component of which the scene holds one, reached
// class-wide through T::Instance().
//
// On creation a component registers itself: it becomes Instance when none is
// registered or the registered one has been destroyed; when a different one is
// registered, the newcomer's component (not its scene object) is destroyed and
// the registration stays. Destroying the registered component clears the
// registration. The destroy hook of a rejected newcomer leaves the registration
// of the component that stays untouched. A derived type that adds work to its
// creation hook calls SceneSingleton<T>::OnCreate() first; the work still runs
// for a rejected newcomer (its component goes at the end of the frame), so such
// work checks IsRegistered() where running twice would matter.
//
// Each session keeps its own registrations, in its context (SessionContext.h):
// a component registers in the context of the scene it runs in, and Instance()
// answers with the current session's, so two sessions in one process never
// reject or reach each other's.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() { return Registered(engine::SessionContext::Current()).Get(); }
    bool IsRegistered() const {
        return Registered(GetScene().Context()).Get() == static_cast<const T*>(this);
    }

protected:
    void OnCreate() override {
        engine::Handle<T>& instance = Registered(GetScene().Context());
        T* self = static_cast<T*>(this);
        T* current = instance.Get();
        if (current == nullptr) {
            instance = self;
        } else if (current != self) {
            GetScene().Destroy(*this);
        }
    }

    void OnDestroy() override {
        engine::Handle<T>& instance = Registered(GetScene().Context());
        if (instance.Get() == static_cast<T*>(this))
            instance = nullptr;
    }

private:
    struct Registration {
        engine::Handle<T> instance;
    };
    static engine::Handle<T>& Registered(engine::SessionContext& context) {
        return context.Get<Registration>().instance;
    }
};
