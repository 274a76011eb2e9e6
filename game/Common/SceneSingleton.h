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
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() { return instance_.Get(); }
    bool IsRegistered() const { return instance_.Get() == static_cast<const T*>(this); }

protected:
    void OnCreate() override {
        T* self = static_cast<T*>(this);
        T* current = instance_.Get();
        if (current == nullptr) {
            instance_ = self;
        } else if (current != self) {
            GetScene().Destroy(*this);
        }
    }

    void OnDestroy() override {
        if (instance_.Get() == static_cast<T*>(this))
            instance_ = nullptr;
    }

private:
    static inline engine::Handle<T> instance_;
};
