/*
 * Turns a kind of haptic into a pulse by one of two routes, after checking the player's setting.
 * OnCreate settles the route: once it has switched the bridge's object on, Play finds that object
 * active and goes through PlayOnDevice; otherwise the pulse goes to HapticsOutput. PulseOf and
 * EffectOf hold the strengths for both, and the device's abilities are asked once and then kept.
 */
#include "game/Vibrator/HapticFeedback.h"

#include "engine/platform/JavaBridge.h"
#include "engine/platform/Log.h"
#include "engine/scene/Operations.h"
#include "game/PlayerStats/GameSettings.h"
#include "game/Vibrator/Vibrator.h"

namespace TELO::Vibrator {

void HapticFeedback::Reflect(engine::FieldVisitor& v) {
    v.Field("_vibrator", _vibrator);
}

void HapticFeedback::Operations(engine::OperationList& ops) {
    ops.Add(
        "Play", +[](HapticFeedback& h, HapticKind kind) { h.Play(kind); });
}

engine::HapticPulse HapticFeedback::PulseOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Light:
            return {"Light", 15, 110};
        case HapticKind::Heavy:
            return {"Heavy", 45, 255};
        case HapticKind::Tick:
            return {"Tick", 8, 70};
        case HapticKind::Long:
            return {"Long", 450, 255};
    }
    // A value outside the enum gets the light pulse here but -1 from EffectOf, so on the device it
    // plays as a 15 ms one-shot.
    return {"Light", 15, 110};
}

std::int32_t HapticFeedback::EffectOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Light:
            return static_cast<std::int32_t>(VibrationEffect::EFFECT_CLICK);
        case HapticKind::Heavy:
            return static_cast<std::int32_t>(VibrationEffect::EFFECT_HEAVY_CLICK);
        case HapticKind::Tick:
            return static_cast<std::int32_t>(VibrationEffect::EFFECT_TICK);
        case HapticKind::Long:
            // Long has no predefined effect: the -1 below makes PlayOnDevice play its 450 ms
            // one-shot even where predefined effects exist.
            break;
    }
    return -1;
}

void HapticFeedback::OnCreate() {
    SceneSingleton::OnCreate();
    // The session's output slot is made on first use: now, not at the first pulse
    // in play.
    engine::HapticsOutput::Current();
    if (Vibrator* device = _vibrator.Get();
        device != nullptr && IsRegistered() && engine::JavaBridge::Current() != nullptr)
        device->Owner().SetActive(true);
}

void HapticFeedback::Play(HapticKind kind) {
    if (!PlayerStats::GameSettings::Vibration())
        return;
    Vibrator* device = _vibrator.Get();
    // The active object takes the pulse for good: if it reports no vibrator, nothing is passed on
    // to HapticsOutput.
    if (device != nullptr && device->Owner().ActiveInHierarchy()) {
        PlayOnDevice(*device, kind);
        return;
    }
    if (engine::HapticsOutput* output = engine::HapticsOutput::Current())
        output->Vibrate(PulseOf(kind));
}

void HapticFeedback::PlayOnDevice(Vibrator& device, HapticKind kind) {
    if (!device.HasVibrator())
        return;
    // A failed question counts as "no" and is not asked again.
    if (!asked_) {
        asked_ = true;
        const auto predefined = device.IsPredefinedEffectsSupported();
        const auto amplitude = device.HasAmplitudeControl();
        predefined_ = predefined.Ok() && predefined.Value();
        amplitude_ = amplitude.Ok() && amplitude.Value();
    }
    const engine::HapticPulse pulse = PulseOf(kind);
    const std::int32_t effect = EffectOf(kind);
    // Heavy, for example, plays effect 5 with predefined effects; without them it runs 45 ms, at
    // 255 with amplitude control and at -1 without.
    const engine::JavaResult<void> done =
        predefined_ && effect >= 0
            ? device.VibratePredefined(effect)
            : device.Vibrate(pulse.milliseconds, amplitude_ ? pulse.amplitude : -1);
    if (!done.Ok() && !failureLogged_) {
        failureLogged_ = true;
        engine::Log::Warning("[Haptics] the vibrator refused a pulse: " + done.Error().message,
                             this);
    }
}

}  // namespace TELO::Vibrator
