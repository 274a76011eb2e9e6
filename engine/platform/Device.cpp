/*
 * Keeps the screen and device values in one DeviceState per session and answers queries from it.
 * Getters and setters alike reach it through State(), which asks for the current session's context
 * on each call, so what is read depends on the session current at that moment. The safe area is
 * not stored but worked out from size and insets when asked for, so those two may be set in either
 * order.
 */
#include "engine/platform/Device.h"

#include <algorithm>

#include "engine/context/SessionContext.h"

namespace engine {
namespace {
struct DeviceState {
    int width = 1080;
    int height = 1920;
    ScreenInsets insets{};
    DeviceType type = DeviceType::Unknown;
    std::string model = "unknown";
    std::string name = "unknown";
};
DeviceState& State() {
    return SessionContext::Current().Get<DeviceState>();
}
}  // namespace

std::string_view ToName(DeviceType type) {
    switch (type) {
        case DeviceType::Unknown:
            return "Unknown";
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
    }
    return "Unknown";
}

int Screen::Width() {
    return State().width;
}
int Screen::Height() {
    return State().height;
}
void Screen::SetSize(int width, int height) {
    State().width = width;
    State().height = height;
}
ScreenInsets Screen::SafeInsets() {
    return State().insets;
}
void Screen::SetSafeInsets(ScreenInsets insets) {
    State().insets = {std::max(insets.top, 0), std::max(insets.right, 0),
                      std::max(insets.bottom, 0), std::max(insets.left, 0)};
}
// Left and bottom are capped at the screen's size and the extents at 0, so oversized insets give
// an empty rectangle on the screen's edge, not a negative one. With 1080 x 1920, top 100 and
// bottom 50, the result is (0, 50, 1080, 1770).
Rect Screen::SafeArea() {
    const DeviceState& s = State();
    const int left = std::min(s.insets.left, s.width);
    const int bottom = std::min(s.insets.bottom, s.height);
    const int width = std::max(s.width - left - s.insets.right, 0);
    const int height = std::max(s.height - bottom - s.insets.top, 0);
    return {static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(width),
            static_cast<float>(height)};
}

DeviceType Device::Type() {
    return State().type;
}
const std::string& Device::Model() {
    return State().model;
}
const std::string& Device::Name() {
    return State().name;
}
void Device::Set(DeviceType type, std::string model, std::string name) {
    State().type = type;
    State().model = std::move(model);
    State().name = std::move(name);
}

}  // namespace engine
