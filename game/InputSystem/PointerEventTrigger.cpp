/*
 * Turns the pointer callbacks of a scene object into a search by type over one list of entries.
 * The eleven handlers differ only in the type they pass, and Execute does the matching and
 * calling. Several entries may share a type; they run in list order.
 */
#include "game/InputSystem/PointerEventTrigger.h"

namespace TELO::InputSystem {

void PointerEventTrigger::Execute(PointerEventTriggerType id, engine::PointerEventData& eventData) {
    // Without the fixed count, a listener that appends a matching entry on each call would keep
    // the loop from ending.
    const std::size_t count = m_Delegates.size();
    for (std::size_t i = 0; i < count; ++i) {
        // If there were 3 entries and the listener at index 0 clears the list, index 1 stops here
        // instead of reading past the end.
        if (i >= m_Delegates.size())
            break;
        if (m_Delegates[i].eventID != id)
            continue;
        // A snapshot of the listeners (no allocation): a listener may change the list
        // and so destroy or move the entry while it runs.
        const engine::Event<engine::PointerEventData&> listeners =
            m_Delegates[i].callback.listeners;
        listeners.Raise(eventData);
        // Tested again because the listeners just raised may have shortened the list to i entries
        // or fewer.
        if (i < m_Delegates.size())
            m_Delegates[i].callback.authored.Invoke();
    }
}

void PointerEventTrigger::OnPointerEnter(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::PointerEnter, eventData);
}

void PointerEventTrigger::OnPointerExit(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::PointerExit, eventData);
}

void PointerEventTrigger::OnPointerDown(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::PointerDown, eventData);
}

void PointerEventTrigger::OnPointerUp(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::PointerUp, eventData);
}

void PointerEventTrigger::OnPointerClick(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::PointerClick, eventData);
}

void PointerEventTrigger::OnDrag(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::Drag, eventData);
}

void PointerEventTrigger::OnDrop(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::Drop, eventData);
}

void PointerEventTrigger::OnScroll(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::Scroll, eventData);
}

// From here the types are numbered 12 to 14. Execute only compares the values and never indexes by
// them, so the gap after 7 does not matter.
void PointerEventTrigger::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::InitializePotentialDrag, eventData);
}

void PointerEventTrigger::OnBeginDrag(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::BeginDrag, eventData);
}

void PointerEventTrigger::OnEndDrag(engine::PointerEventData& eventData) {
    Execute(PointerEventTriggerType::EndDrag, eventData);
}

}  // namespace TELO::InputSystem
