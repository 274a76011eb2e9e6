#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (TakesInput())
        onClick_.Raise();
}

}  // namespace engine
