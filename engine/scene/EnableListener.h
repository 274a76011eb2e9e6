// EnableListener: lets content react to its own object being switched on, with
// an authored event.
//
//   {"name": "Sparkle", "active": false, "components": [
//     {"type": "EnableListener", "response": [
//       {"service": "SoundManager", "operation": "PlaySound", "argument": "Pickup"}]}]}
// `response` runs each time the component becomes enabled on an active object:
// when the scene or a copy wakes with it active, when its object or an ancestor
// is activated, when the component itself is enabled. Becoming disabled or
// inactive runs nothing. The calls run inside the enable hook, in the scene order
// of the batch that wakes (components of the object before those of its
// children), with the rules of AuthoredEvent.h.
#pragma once

#include "engine/reflect/AuthoredEvent.h"
#include "engine/scene/Component.h"

namespace engine {

class EnableListener : public Component {
    ENGINE_COMPONENT(EnableListener)

    void Reflect(FieldVisitor& v) override { v.Field("response", response); }

    AuthoredEvent response;

protected:
    void OnEnable() override { response.Invoke(); }
};

}  // namespace engine
