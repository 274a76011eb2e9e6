// The game's vibration in play: a light pulse on a blow, a heavy one on a
// break, a tick on a pickup and a long one on a loss.
//
// Play(kind) does nothing while the player has vibration off (GameSettings,
// the menu's switch). Otherwise, where the game reaches the phone's haptics
// plug-in (a Java bridge is installed: Android, or the desktop given a Java
// class path), `_vibrator`, the game's vibrator bridge on an object kept
// inactive until then, is switched on at creation and plays the pulse: the
// plug-in's predefined effect for it when the device has predefined effects
// (asked once), else a one-shot of its length (at its amplitude when the
// device controls amplitude), nothing on a device without a vibrator; an error
// of the plug-in is logged once as a warning. Everywhere else the pulse goes to
// the installed HapticsOutput (the web page's vibration API; the desktop's and
// the simulator's log), or nowhere.
//
// Content: "Play" with a kind's name, as a service call:
// {"service": "HapticFeedback", "operation": "Play", "argument": "Tick"}.
#pragma once

#include <cstdint>

#include "engine/platform/HapticsOutput.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/scene/Handle.h"
#include "game/Common/SceneSingleton.h"

namespace TELO::Vibrator {

class Vibrator;

enum class HapticKind : std::int32_t { Light, Heavy, Tick, Long };
ENGINE_ENUM(HapticKind, Light, Heavy, Tick, Long)

class HapticFeedback : public SceneSingleton<HapticFeedback> {
    ENGINE_COMPONENT(HapticFeedback)

    void Reflect(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationList& ops);

    void Play(HapticKind kind);

    // The pulse of a kind (name, milliseconds, amplitude) and its predefined effect
    // (a VibrationEffect value), or -1 where a one-shot plays.
    static engine::HapticPulse PulseOf(HapticKind kind);
    static std::int32_t EffectOf(HapticKind kind);

protected:
    void OnCreate() override;

private:
    void PlayOnDevice(Vibrator& device, HapticKind kind);

    engine::Handle<Vibrator> _vibrator;
    bool asked_ = false;       // whether the device was asked what it can do
    bool predefined_ = false;  // it has predefined effects
    bool amplitude_ = false;   // it controls amplitude
    bool failureLogged_ = false;
};

}  // namespace TELO::Vibrator
