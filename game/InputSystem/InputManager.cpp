/*
 * Routes pointer notifications from the trigger into a map of events that other code subscribes
 * to. Creation links each map entry to a forwarding entry on the trigger by address, which holds
 * because std::map does not move its elements on insertion. Destruction undoes those links before
 * the entries go away.
 */
#include "game/InputSystem/InputManager.h"

#include "engine/platform/Log.h"

namespace TELO::InputSystem {

void InputManager::OnCreate() {
    SceneSingleton<InputManager>::OnCreate();
    if (!IsRegistered())
        return;
    PointerEventTrigger* trigger = eventTrigger.Get();
    if (trigger == nullptr) {
        engine::Log::Error("InputManager: no eventTrigger to drive", this);
    } else {
        trigger->triggers().clear();
    }
    for (const PointerEventTriggerType type : kPointerEventTriggerTypes) {
        // The map's operator[] creates the entry even when there is no trigger, so the indexer
        // still finds all eleven types.
        Entry& entry = inputTriggers[type];
        if (trigger == nullptr)
            continue;
        PointerEventTrigger::Entry forward;
        forward.eventID = type;
        forward.callback.listeners.Subscribe<&Entry::OnTrigger>(&entry);
        trigger->triggers().push_back(std::move(forward));
    }
}

void InputManager::OnDestroy() {
    if (PointerEventTrigger* trigger = eventTrigger.Get(); trigger != nullptr && IsRegistered()) {
        for (PointerEventTrigger::Entry& forward : trigger->triggers()) {
            // The trigger's list is open to other code, so find is used: operator[] would insert
            // an entry for a type not in the map.
            const auto found = inputTriggers.find(forward.eventID);
            if (found != inputTriggers.end())
                forward.callback.listeners.Unsubscribe<&Entry::OnTrigger>(&found->second);
        }
    }
    SceneSingleton<InputManager>::OnDestroy();
}

InputManager::Entry& InputManager::operator[](PointerEventTriggerType eventId) {
    const auto found = inputTriggers.find(eventId);
    if (found != inputTriggers.end())
        return found->second;
    engine::Log::Error("InputManager: no entry for pointer event type " + ToName(eventId), this);
    return unknown_;
}

}  // namespace TELO::InputSystem
