// What the game may ask of the device: screen size in pixels, device type, model and name.
//
// Values are set by the app's backend before the scene loads (the simulator
// takes the screen size from its options). Reading never fails; the defaults
// describe a 1080 x 1920 portrait phone screen of unknown type. The values are
// the current session's (kept in its context, SessionContext.h).
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
std::string_view ToName(DeviceType type);

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
};

class Device {
public:
    static DeviceType Type();
    static const std::string& Model();
    static const std::string& Name();
    static void Set(DeviceType type, std::string model, std::string name);
};

}  // namespace engine
