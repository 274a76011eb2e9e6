// The vibrator bridge: the device's haptic feedback through the haptics
// plug-in, one call of a plug-in method (VibrateController, Java) per operation.
//
// Creation, in order: the running activity is read from the player class's
// static field (a field that holds none ends creation there, before the log
// line), "[Vibrator] Creating vibrator object" is logged, the plug-in is made
// with the activity, and its HasVibrator answer is cached. Destruction
// releases the plug-in. Every operation but HasVibrator calls the plug-in,
// whatever the cached answer and canVibrate say, passing its arguments through
// untouched (null arrays stay null, values outside the enumerations stay as
// they are).
//
// Errors are results: a Java exception raised by the plug-in, or a bridge
// failure, comes back to the caller as the error of that call's JavaResult;
// the bridge logs nothing and throws nothing. Creation, which has no caller to
// return to, logs its error. Where the plug-in could not be made (no Java bridge,
// as on the web and on a desktop without a Java class path; no activity; no
// plug-in class; its constructor failed) the component holds no plug-in:
// creation logs why, the first operation logs once that the operations do
// nothing, and every operation returns false, null or nothing as a success.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "engine/scene/Component.h"
#include "game/Vibrator/VibrationConstants.h"

namespace TELO::Vibrator {

// The plug-in's class, and where the player keeps its running activity.
inline constexpr std::string_view kPluginClass = "com.emberdash.haptics.VibrateController";
inline constexpr std::string_view kPlayerClass = "com.emberdash.player.PlayerActivity";
inline constexpr std::string_view kActivityField = "currentActivity";

class Vibrator : public engine::Component {
    ENGINE_COMPONENT(Vibrator)

    // A global switch, true from the start; HasVibrator() reports false while it is clear.
    static inline bool canVibrate = true;

    using Timings = std::optional<std::vector<std::int64_t>>;
    using Ints = std::optional<std::vector<std::int32_t>>;

    // The cached answer of the plug-in at creation, and canVibrate.
    bool HasVibrator() const;
    engine::JavaResult<bool> HasAmplitudeControl();
    engine::JavaResult<bool> IsVibrationEffectsSupported();
    engine::JavaResult<bool> IsPredefinedEffectsSupported();
    engine::JavaResult<bool> IsCompositionsSupported();
    // The support of EFFECT_CLICK, EFFECT_DOUBLE_CLICK, EFFECT_TICK, EFFECT_HEAVY_CLICK, or null.
    engine::JavaResult<std::optional<std::vector<VibrationEffectSupport>>> EffectSupported();
    // The support of the five CompositionPrimitiveId values in their order, or null.
    engine::JavaResult<std::optional<std::vector<bool>>> PrimitivesSupported();

    // Milliseconds; amplitude 1 to 255, or -1 for the device's default.
    engine::JavaResult<void> Vibrate(std::int64_t duration, std::int32_t amplitude);
    engine::JavaResult<void> VibratePredefined(std::int32_t effectId);
    // Timings in milliseconds (off, on, off, ...); repeat: the index to start over at, -1 none.
    engine::JavaResult<void> VibrateWaveform(const Timings& timings, const Ints& amplitudes,
                                             std::int32_t repeat);
    engine::JavaResult<void> VibrateWaveform(const Timings& timings, std::int32_t repeat);
    // One argument, the whole array of CompositionPrimitiveId values.
    engine::JavaResult<void> VibrateComposition(const Ints& primitiveIds);
    engine::JavaResult<void> Cancel();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    // The plug-in's bridge when there is a plug-in; otherwise null, after logging once.
    engine::JavaBridge* Plugin(std::string_view operation);

    engine::JavaObject vibrator;
    bool _hasVibrator = false;
    bool _absenceLogged = false;
};

}  // namespace TELO::Vibrator
