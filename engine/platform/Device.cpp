#include "engine/platform/Device.h"

#include "engine/context/SessionContext.h"

namespace engine {
namespace {
struct DeviceState {
    int width = 1080;
    int height = 1920;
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
