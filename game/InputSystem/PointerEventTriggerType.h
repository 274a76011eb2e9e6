// The kinds of pointer notification a PointerEventTrigger forwards. The numbers
// are stored in content and never change; 8 to 11 are not used.
#pragma once

#include <array>
#include <cstdint>

#include "engine/reflect/EnumInfo.h"

namespace TELO::InputSystem {

enum class PointerEventTriggerType : std::int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
};
ENGINE_ENUM(PointerEventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp,
            PointerClick, Drag, Drop, Scroll, InitializePotentialDrag, BeginDrag, EndDrag)

// Every value, in ascending numeric order.
inline constexpr std::array<PointerEventTriggerType, 11> kPointerEventTriggerTypes = {
    PointerEventTriggerType::PointerEnter,
    PointerEventTriggerType::PointerExit,
    PointerEventTriggerType::PointerDown,
    PointerEventTriggerType::PointerUp,
    PointerEventTriggerType::PointerClick,
    PointerEventTriggerType::Drag,
    PointerEventTriggerType::Drop,
    PointerEventTriggerType::Scroll,
    PointerEventTriggerType::InitializePotentialDrag,
    PointerEventTriggerType::BeginDrag,
    PointerEventTriggerType::EndDrag,
};

}  // namespace TELO::InputSystem
