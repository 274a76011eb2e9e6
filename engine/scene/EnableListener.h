// EnableListener: lets content react to its own object being switched on, with
// an authored event.
//
//   {"name": "Sparkle", "active": false, "components": [
//     {"type": "EnableListener", "response": [
//       {"service": "SoundManager", "operation": "PlaySound", "argument": "Pickup"}]}]}
// `response` runs when the component first becomes enabled on an active object
// (the scene or a copy waking with it active, or its object or an ancestor
// activated), and again each time after its object itself was switched off, or
// the component disabled, and is back on. An ancestor switched off and on again
// runs nothing: the object was on all along, only hidden with it (a character
// hidden for a moment does not take its tool up again). Switching off runs
// nothing. The calls run inside the enable hook, in the scene order of the batch
// that wakes (components of the object before those of its children), with the
// rules of AuthoredEvent.h.
#pragma once

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"

namespace engine {

class EnableListener : public Component {
    ENGINE_COMPONENT(EnableListener)

    void Reflect(FieldVisitor& v) override { v.Field("response", response); }

    AuthoredEvent response;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool hiddenByAncestor_ = false;  // the last switch-off came from above
};

}  // namespace engine
