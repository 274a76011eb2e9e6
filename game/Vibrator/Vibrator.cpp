/*
 * Wraps one Java plug-in object and forwards each vibration operation to it through the Java
 * bridge. OnCreate must succeed first: it fetches the player's activity, constructs the object
 * with it and asks once whether there is a vibrator. The operations then get their bridge from
 * Plugin, which gives null when no object was made. In that case they return a neutral result
 * instead of an error, while errors from real calls go back to the caller unlogged.
 */
#include "game/Vibrator/Vibrator.h"

#include <string>

#include "engine/platform/Log.h"

namespace TELO::Vibrator {
namespace {

using engine::JavaArray;
using engine::JavaMethod;
using engine::JavaResult;

constexpr std::string_view kActivitySignature = "Landroid/app/Activity;";

void LogCreationError(const engine::JavaError& error, const engine::LogContext* context) {
    engine::Log::Error("[Vibrator] No vibrator object: " + error.message, context);
}

}  // namespace

// Each early return leaves `vibrator` null, and that is the state Plugin tests later. Creation is
// not tried again from here, so a failure lasts for the component's life.
void Vibrator::OnCreate() {
    engine::JavaBridge* bridge = engine::JavaBridge::Current();
    if (bridge == nullptr) {
        LogCreationError({"there is no Java bridge on this platform"}, this);
        return;
    }
    auto activity = bridge->GetStatic(kPlayerClass, kActivityField, kActivitySignature);
    if (!activity.Ok()) {
        LogCreationError(activity.Error(), this);
        return;
    }
    // No activity (the player has none yet) ends creation here, like a bridge error.
    if (activity.Value().IsNull()) {
        LogCreationError(
            {std::string(kPlayerClass) + "." + std::string(kActivityField) + " holds no activity"},
            this);
        return;
    }
    engine::Log::Info("[Vibrator] Creating vibrator object");
    // In JNI terms a constructor is the method "<init>" with a void return, and its one parameter
    // is the activity. The signature has to match the plug-in's Java constructor exactly.
    static const JavaMethod constructor("<init>", "(Landroid/app/Activity;)V");
    auto made = bridge->Construct(kPluginClass, constructor, &activity.Value());
    if (!made.Ok()) {
        LogCreationError(made.Error(), this);
        return;
    }
    // The object is stored before the question below because the call is made on it. If that call
    // fails, the object stays usable by the other operations and `_hasVibrator` keeps the value it
    // had.
    vibrator = std::move(made.Value());
    static const JavaMethod hasVibrator("HasVibrator", "()Z");
    const auto answer = bridge->CallBoolean(vibrator, hasVibrator);
    if (answer.Ok()) {
        _hasVibrator = answer.Value();
    } else {
        engine::Log::Error("[Vibrator] HasVibrator failed: " + answer.Error().message, this);
    }
}

void Vibrator::OnDestroy() {
    vibrator.Release();
}

engine::JavaBridge* Vibrator::Plugin(std::string_view operation) {
    // The bridge comes from the held object, not from JavaBridge::Current().
    if (!vibrator.IsNull())
        return vibrator.Bridge();
    // One flag serves all operations, so the warning names just the first one that was tried
    // without an object.
    if (!_absenceLogged) {
        _absenceLogged = true;
        engine::Log::Warning("[Vibrator] No vibrator object: " + std::string(operation) +
                                 " and the other vibrator operations do nothing",
                             this);
    }
    return nullptr;
}

// Answers from the stored flags without calling Java, so it neither reaches Plugin nor causes its
// warning.
bool Vibrator::HasVibrator() const {
    return _hasVibrator && canVibrate;
}

JavaResult<bool> Vibrator::HasAmplitudeControl() {
    static const JavaMethod method("HasAmplitudeControl", "()Z");
    engine::JavaBridge* bridge = Plugin(method.Name());
    // With no object the answer is a plain false, not an error; the three queries after this one
    // do the same.
    return bridge != nullptr ? bridge->CallBoolean(vibrator, method) : false;
}

JavaResult<bool> Vibrator::IsVibrationEffectsSupported() {
    static const JavaMethod method("IsVibrationEffectsSupported", "()Z");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr ? bridge->CallBoolean(vibrator, method) : false;
}

JavaResult<bool> Vibrator::IsPredefinedEffectsSupported() {
    static const JavaMethod method("IsPredefinedEffectsSupported", "()Z");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr ? bridge->CallBoolean(vibrator, method) : false;
}

JavaResult<bool> Vibrator::IsCompositionsSupported() {
    static const JavaMethod method("IsCompositionsSupported", "()Z");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr ? bridge->CallBoolean(vibrator, method) : false;
}

// Has three outcomes: an error from the call, an empty optional when there is no object or the
// call gave no array, or the list. An array of length zero still gives a list, an empty one.
JavaResult<std::optional<std::vector<VibrationEffectSupport>>> Vibrator::EffectSupported() {
    using Support = std::optional<std::vector<VibrationEffectSupport>>;
    static const JavaMethod method("EffectSupported", "()[I");
    engine::JavaBridge* bridge = Plugin(method.Name());
    if (bridge == nullptr)
        return Support{};
    auto answer = bridge->CallIntArray(vibrator, method, {});
    if (!answer.Ok())
        return answer.Error();
    if (!answer.Value())
        return Support{};
    std::vector<VibrationEffectSupport> support;
    support.reserve(answer.Value()->size());
    // Values are cast without a check, so one outside the enum is kept as its number. An answer of
    // 1, 0, 2 becomes YES, UNKNOWN, NO in the same order.
    for (const std::int32_t value : *answer.Value())
        support.push_back(static_cast<VibrationEffectSupport>(value));
    return Support{std::move(support)};
}

JavaResult<std::optional<std::vector<bool>>> Vibrator::PrimitivesSupported() {
    static const JavaMethod method("PrimitivesSupported", "()[Z");
    engine::JavaBridge* bridge = Plugin(method.Name());
    if (bridge == nullptr)
        return std::optional<std::vector<bool>>{};
    return bridge->CallBooleanArray(vibrator, method, {});
}

// "(JI)V" is a long, then an int, returning nothing; the 64-bit and 32-bit parameter types here
// match it and must change together with it.
JavaResult<void> Vibrator::Vibrate(std::int64_t duration, std::int32_t amplitude) {
    static const JavaMethod method("Vibrate", "(JI)V");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr ? bridge->CallVoid(vibrator, method, duration, amplitude)
                             : JavaResult<void>();
}

JavaResult<void> Vibrator::VibratePredefined(std::int32_t effectId) {
    static const JavaMethod method("VibratePredefined", "(I)V");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr ? bridge->CallVoid(vibrator, method, effectId) : JavaResult<void>();
}

// Both waveform overloads call the same Java name and differ by signature alone: "[J[II" is a long
// array, an int array and an int, while the one below leaves out the amplitudes.
JavaResult<void> Vibrator::VibrateWaveform(const Timings& timings, const Ints& amplitudes,
                                           std::int32_t repeat) {
    static const JavaMethod method("VibrateWaveform", "([J[II)V");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr ? bridge->CallVoid(vibrator, method, JavaArray<std::int64_t>(timings),
                                                JavaArray<std::int32_t>(amplitudes), repeat)
                             : JavaResult<void>();
}

JavaResult<void> Vibrator::VibrateWaveform(const Timings& timings, std::int32_t repeat) {
    static const JavaMethod method("VibrateWaveform", "([JI)V");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr
               ? bridge->CallVoid(vibrator, method, JavaArray<std::int64_t>(timings), repeat)
               : JavaResult<void>();
}

JavaResult<void> Vibrator::VibrateComposition(const Ints& primitiveIds) {
    static const JavaMethod method("VibrateComposition", "([I)V");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr
               ? bridge->CallVoid(vibrator, method, JavaArray<std::int32_t>(primitiveIds))
               : JavaResult<void>();
}

JavaResult<void> Vibrator::Cancel() {
    static const JavaMethod method("Cancel", "()V");
    engine::JavaBridge* bridge = Plugin(method.Name());
    return bridge != nullptr ? bridge->CallVoid(vibrator, method) : JavaResult<void>();
}

}  // namespace TELO::Vibrator
