// PointerEventTrigger: forwards the eleven pointer notifications of its scene
// object, each tagged with its PointerEventTriggerType, to its list of entries.
//
// Every entry whose eventID matches is invoked with the pointer event data,
// untouched: first its run-time listeners (in the order they were added), then the
// calls content wired to it. The walk reads the number of entries once before it
// starts: entries appended meanwhile are not visited, and it stops early if the
// list has become shorter. A listener may change the list safely; the walk then
// goes on by index in the changed list.
//
// Content writes the entries as
//   {"type": "PointerEventTrigger", "m_Delegates": [
//     {"eventID": "PointerDown", "callback": [{"target": ..., "type": ..., "operation": ...}]}]}
// `triggers()` and `delegates()` are the same list (a C++ list always exists, so
// there is nothing to create on first reading).
#pragma once

#include <vector>

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "game/InputSystem/PointerEventTriggerType.h"

namespace TELO::InputSystem {

class PointerEventTrigger : public engine::Component,
                            public engine::IPointerEnterHandler,
                            public engine::IPointerExitHandler,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IPointerClickHandler,
                            public engine::IDragHandler,
                            public engine::IDropHandler,
                            public engine::IScrollHandler,
                            public engine::IInitializePotentialDragHandler,
                            public engine::IBeginDragHandler,
                            public engine::IEndDragHandler {
    ENGINE_COMPONENT(PointerEventTrigger)

    // An event with the pointer event data as its argument.
    struct PointerTriggerEvent {
        // Listeners added at run time.
        engine::Event<engine::PointerEventData&> listeners;
        // Listeners set in content.
        engine::AuthoredEvent authored;
    };

    struct Entry {
        PointerEventTriggerType eventID = PointerEventTriggerType::PointerClick;
        PointerTriggerEvent callback;

        void Reflect(engine::FieldVisitor& v) {
            v.Field("eventID", eventID);
            v.Field("callback", callback.authored);
        }
    };

    void Reflect(engine::FieldVisitor& v) override { v.Field("m_Delegates", m_Delegates); }

    std::vector<Entry>& triggers() { return m_Delegates; }
    void triggers(std::vector<Entry> value) { m_Delegates = std::move(value); }
    std::vector<Entry>& delegates() { return m_Delegates; }
    void delegates(std::vector<Entry> value) { m_Delegates = std::move(value); }

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

private:
    void Execute(PointerEventTriggerType id, engine::PointerEventData& eventData);

    std::vector<Entry> m_Delegates;
};

}  // namespace TELO::InputSystem
