// What the game may ask of the device: screen size in pixels, the safe area,
// device type, model and name.
//
// Values are set by the app's backend before the scene loads (the simulator
// takes the screen size from its options) and again when they change. Reading
// never fails; the defaults describe a 1080 x 1920 portrait phone screen of
// unknown type with nothing covering it. The values are the current session's
// (kept in its context, SessionContext.h). The safe area is the screen less the
// insets that a phone's cut-outs and system bars cover (a notch at the top, a
// home bar at the bottom); interface elements pinned to the screen's edges keep
// inside it (RectTransform.h), while the world is drawn on the whole screen.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Rect.h"

namespace engine {

// How far in from each edge of the screen the safe area begins, in pixels.
struct ScreenInsets {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
    bool operator==(const ScreenInsets&) const = default;
};

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
std::string_view ToName(DeviceType type);

class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    static ScreenInsets SafeInsets();
    // Negative insets count as 0.
    static void SetSafeInsets(ScreenInsets insets);
    // The screen less its insets, origin bottom-left; empty when they cover it all.
    static Rect SafeArea();
};

class Device {
public:
    static DeviceType Type();
    static const std::string& Model();
    static const std::string& Name();
    static void Set(DeviceType type, std::string model, std::string name);
};

}  // namespace engine
