// InputManager: the scene's registry of pointer callbacks by event type, driving
// one PointerEventTrigger (the camera-fitted background's, which covers the whole
// screen).
//
// On creation it registers as the scene's instance, empties the trigger's entry
// list (entries authored on the trigger are discarded, with their listeners) and
// gives the trigger one entry per PointerEventTriggerType in ascending order, each
// forwarding to the manager's entry of that type:
//   (*InputManager::Instance())[PointerEventTriggerType::PointerDown]
//       .callback.Subscribe<&Aim::OnPress>(this);
// Subscriptions last until they are removed; the manager never clears them. A
// dispatch calls the callbacks that were subscribed when it started. The pointer
// event data is passed on untouched.
//
// Decisions of this implementation: a manager that is not the registered instance
// (a second one, whose component goes at the end of the frame) leaves the trigger
// alone, so it cannot take the trigger away from the manager that stays; a manager
// that is destroyed takes its forwarding listeners off the trigger; the indexer
// answers a value that is not one of the eleven with an entry that nothing raises,
// and logs an error.
#pragma once

#include <map>

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEventData.h"
#include "game/Common/SceneSingleton.h"
#include "game/InputSystem/PointerEventTrigger.h"
#include "game/InputSystem/PointerEventTriggerType.h"

namespace TELO::InputSystem {

class InputManager : public SceneSingleton<InputManager> {
    ENGINE_COMPONENT(InputManager)

    struct Entry {
        // Subscribing adds a callback at the end; unsubscribing removes its last occurrence.
        engine::Event<engine::PointerEventData&> callback;

        // Calls every subscribed callback in subscription order.
        void OnTrigger(engine::PointerEventData& eventData) { callback.Raise(eventData); }
    };

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("eventTrigger", eventTrigger, engine::kRequired);
    }

    Entry& operator[](PointerEventTriggerType eventId);

    engine::Handle<PointerEventTrigger> eventTrigger;
    std::map<PointerEventTriggerType, Entry> inputTriggers;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Entry unknown_;  // what the indexer answers for a value outside the eleven
};

}  // namespace TELO::InputSystem
