// AuthoredEvent: a notification that content wires to operations of components,
// as an authored field (a button's click, a class-wide event heard by an
// EventListener, an animation state entered).
//
// Content writes the field as a list of calls:
//   "onClick": [{"target": "Sfx/Click", "type": "AudioSource", "operation": "Play"},
//               {"target": "Menu", "type": "SceneObject", "operation": "SetActive",
//                "argument": false}]
// `target` is an object path written like any other object reference, `type` the
// component type whose first component on that object is called ("SceneObject"
// calls the object itself), `operation` one that the type declares (Operations.h)
// and `argument` its one constant, present exactly when the operation takes one.
// A call to a scene service names the component type in `service` instead of a
// target and a type:
//   {"service": "SoundManager", "operation": "PlaySound", "argument": "Hit"}
// so that a template can reach a service of the scene it is copied into. The
// service is the first component of that type in the scene's order (active or
// not, not queued for destruction) of the object that holds the event; it is
// looked up at the first call and held as a handle, and looked up again only
// once that handle reads null. While the scene has none, the call does nothing
// and warns once per change of the scene's order ("no SoundManager in the scene
// for an authored call"); a template in the content's storage never calls.
// The loader resolves every name at load: a wrong type, operation or argument, or
// a target that is not there, is a content error naming the file, the object
// path, the field and the list entry ("Button.onClick[1].operation").
//
// Invoke makes the calls in list order, through the stored operation and a weak
// handle to the target: no name lookup, no allocation. Rules:
//   - Order with code subscriptions: where a notification has both (Button's
//     OnClick and its onClick), the code subscriptions run first, then the
//     authored calls. An EventListener is itself a code subscription of its
//     class-wide event, made when it is enabled, and runs in that order.
//   - A target destroyed after load (its handle reads null) makes its call do
//     nothing. A target that is inactive or disabled, or whose destruction is
//     queued but not yet carried out, is still called: what the operation does
//     then is the operation's own rule (a disabled AudioSource refuses to play).
//   - A reference argument whose object has been destroyed is passed as null.
//   - Copying a template (FieldCopier) copies the calls; targets and reference
//     arguments inside the copied subtree point into the copy, others stay; a
//     service call of a copy looks its service up in the copy's own scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace engine {

struct Operation;
class Component;
class Scene;
class SceneObject;

// The constant an authored call passes; which member counts is the operation's
// argument kind (Operations.h).
struct AuthoredArgument {
    bool boolean = false;
    std::int32_t integer = 0;  // Int, and the value of an Enum
    float real = 0.f;
    std::string text;         // String
    std::int32_t textId = 0;  // StableHash(text), for operations that take a NameId
    Handle<Object> reference;
};

// How a service call finds its target (see "service" above).
struct ServiceLookup {
    // The first live component of the service's type in a scene, or null; null
    // for a call to a target of the file.
    Component* (*find)(Scene& scene) = nullptr;
    std::string_view typeName;
    // The object that holds the event: its scene is searched.
    Handle<SceneObject> scope;
    // The scene order version of the last search that found nothing.
    mutable std::uint64_t missedAt = 0;
    mutable bool missed = false;
};

struct AuthoredCall {
    // For a service call, the service once found (a cache, hence mutable).
    mutable Handle<Object> target;
    const Operation* operation = nullptr;
    AuthoredArgument argument;
    ServiceLookup service;

    // The target to call now: the stored one, or for a service call the service
    // looked up again when the stored one is gone; null when there is none.
    Object* Target() const;
};

class AuthoredEvent {
public:
    void Invoke() const;

    bool Empty() const { return calls_.empty(); }
    const std::vector<AuthoredCall>& Calls() const { return calls_; }
    // For the loader and the copier; a call without an operation is skipped.
    std::vector<AuthoredCall>& Calls() { return calls_; }

private:
    std::vector<AuthoredCall> calls_;
};

}  // namespace engine
