// A button: calls its click handlers when it is clicked.
//
// A click is a press and a release of the pointer on the button (the pointer
// router's click notification) while the button takes input (interactable, its
// canvas shown). Handlers follow the event rules: each added handler is called
// once per click, in the order they were added, so a handler added twice runs
// twice; removing a handler takes away its last occurrence; handlers added or
// removed by a handler count from the next click. After the code handlers the
// authored `onClick` event makes its calls (AuthoredEvent.h):
//
//   debugWinLevel->OnClick().Subscribe<&Window_Gameplay::GoToResultWin>(this);
//   {"type": "Button", "onClick": [{"target": "Sfx/Click", "type": "AudioSource",
//                                   "operation": "Play"}]}
#pragma once

#include "engine/scene/AuthoredEvent.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)

    void Reflect(FieldVisitor& v) override;

    // The calls content wires to a click, made after the code handlers.
    AuthoredEvent onClick;

    Event<>& OnClick() { return onClick_; }
    void OnPointerClick(PointerEventData& eventData) override;

private:
    Event<> onClick_;
};

}  // namespace engine
