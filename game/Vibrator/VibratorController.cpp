/*
 * Fills a text label with a start-up report and with the error lines of later haptic calls, and
 * turns typed text and button clicks into calls on the bridge component. The label's text is
 * rebuilt from three stored parts: the report, the number of dropped lines and the lines still
 * kept. OnStart has to store the report before it appends the errors collected while making it,
 * because an append redraws from what is stored. A finished edit leaves its result in timings and
 * parseErrors, which the play handler reads later. Component handles are tested before use, so one
 * that yields null skips its step.
 */
#include "game/Vibrator/VibratorController.h"

#include <limits>

#include "engine/platform/Device.h"
#include "engine/scene/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "game/Vibrator/Vibrator.h"

namespace TELO::Vibrator {
namespace {

// The plug-in's answer carries no names: entry i here labels value i of the array. Reordering this
// list alone would print results beside the wrong effect. The primitives below are paired in the
// same way.
constexpr VibrationEffect kReportedEffects[] = {
    VibrationEffect::EFFECT_CLICK, VibrationEffect::EFFECT_DOUBLE_CLICK,
    VibrationEffect::EFFECT_TICK, VibrationEffect::EFFECT_HEAVY_CLICK};
constexpr CompositionPrimitiveId kReportedPrimitives[] = {
    CompositionPrimitiveId::PRIMITIVE_CLICK, CompositionPrimitiveId::PRIMITIVE_QUICK_RISE,
    CompositionPrimitiveId::PRIMITIVE_SLOW_RISE, CompositionPrimitiveId::PRIMITIVE_QUICK_FALL,
    CompositionPrimitiveId::PRIMITIVE_TICK};
constexpr std::int32_t kTestComposition[] = {
    static_cast<std::int32_t>(CompositionPrimitiveId::PRIMITIVE_SLOW_RISE),
    static_cast<std::int32_t>(CompositionPrimitiveId::PRIMITIVE_QUICK_FALL),
    static_cast<std::int32_t>(CompositionPrimitiveId::PRIMITIVE_CLICK)};

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Tab to carriage return are the consecutive codes 9 to 13, so one range test covers them. No
// locale is consulted, unlike with std::isspace.
bool IsWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A 32-bit decimal integer with optional white space around it and one leading sign.
bool ParseInt32(std::string_view text, std::int32_t& out) {
    std::size_t at = 0;
    std::size_t end = text.size();
    while (at < end && IsWhiteSpace(text[at]))
        ++at;
    while (end > at && IsWhiteSpace(text[end - 1]))
        --end;
    bool negative = false;
    if (at < end && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Empty text, blanks and a lone sign end up here. Without this test the digit loop would not
    // run and they would parse as 0.
    if (at == end)
        return false;
    // The magnitude is checked before the sign is applied, and a negative number may reach
    // 2147483648, one more than a positive one. The minimum is widened before it is negated
    // because its opposite does not fit in 32 bits.
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; at < end; ++at) {
        if (text[at] < '0' || text[at] > '9')
            return false;
        // Testing the limit after each digit keeps value at 21474836489 or less (2147483648 * 10 +
        // 9), so the 64-bit sum cannot overflow however long the text is.
        value = value * 10 + (text[at] - '0');
        if (value > limit)
            return false;
    }
    // The output is written on success only; a caller's variable keeps its value when parsing
    // fails.
    out = static_cast<std::int32_t>(negative ? -value : value);
    return true;
}

// Adds "\n\t <name> \t| <value>" for each reported entry, MISSING where the answer is short.
template <class Entry, class Value, std::size_t N, class Describe>
void AppendSupport(std::string& report, const Entry (&entries)[N],
                   const std::optional<std::vector<Value>>& values, Describe describe) {
    // An empty optional stands for a null array, a failed query and an absent bridge alike; the
    // three differ only in whether an error line follows.
    if (!values) {
        report += "\n\tNONE";
        return;
    }
    for (std::size_t i = 0; i < N; ++i) {
        report += "\n\t ";
        report += ToName(entries[i]);
        report += " \t| ";
        if (i < values->size()) {
            report += describe((*values)[i]);
        } else {
            report += "MISSING";
        }
    }
}

}  // namespace

void VibratorController::Operations(engine::OperationList& ops) {
    ops.Add<&VibratorController::TestVibrate>("TestVibrate");
    ops.Add<&VibratorController::TestEffect>("TestEffect");
    ops.Add<&VibratorController::TestComposition>("TestComposition");
}

void VibratorController::Reflect(engine::FieldVisitor& v) {
    v.Field("vibrator", vibrator, engine::kRequired);
    v.Field("console", console, engine::kRequired);
    v.Field("timingsField", timingsField, engine::kRequired);
    v.Field("repeat", repeat, engine::kRequired);
    v.Field("play", play, engine::kRequired);
    v.Field("cancel", cancel, engine::kRequired);
}

void VibratorController::OnStart() {
    std::vector<std::string> errors;
    report_ = Report(errors);
    ShowConsole();
    // Held back until now so that the lines land below the finished report. Six queries can fail,
    // fewer than the 14 lines shown, so these alone never push one another out.
    for (const std::string& error : errors)
        Append(error);
    if (engine::InputField* field = timingsField.Get())
        field->OnEndEdit().Subscribe<&VibratorController::TimingsEditHandler>(this);
    if (engine::Button* button = play.Get())
        button->OnClick().Subscribe<&VibratorController::TestWaveForm>(this);
    if (engine::Button* button = cancel.Get())
        button->OnClick().Subscribe<&VibratorController::CancelHandler>(this);
}

// Takes back the subscriptions made in OnStart with the same method and object, so that a widget
// which outlives this component does not call into a destroyed one.
void VibratorController::OnDestroy() {
    if (engine::InputField* field = timingsField.Get())
        field->OnEndEdit().Unsubscribe<&VibratorController::TimingsEditHandler>(this);
    if (engine::Button* button = play.Get())
        button->OnClick().Unsubscribe<&VibratorController::TestWaveForm>(this);
    if (engine::Button* button = cancel.Get())
        button->OnClick().Unsubscribe<&VibratorController::CancelHandler>(this);
}

std::string VibratorController::Report(std::vector<std::string>& errors) {
    Vibrator* bridge = vibrator.Get();
    // Runs one yes-or-no query through a member pointer. A failed call records its error line and
    // reads as false; a missing bridge also reads as false but records nothing. HasVibrator does
    // not go through here, since it returns a plain bool that cannot carry an error.
    auto query = [&](const char* name, engine::JavaResult<bool> (Vibrator::*ask)()) {
        if (bridge == nullptr)
            return false;
        const auto answer = (bridge->*ask)();
        if (answer.Ok())
            return answer.Value();
        errors.push_back(ErrorLine(name, answer.Error()));
        return false;
    };
    std::string report = "[DEVICE] Type: ";
    report += engine::ToName(engine::Device::Type());
    report += "\n[DEVICE] Model: " + engine::Device::Model();
    report += "\n[DEVICE] Name: " + engine::Device::Name();
    report += "\n[Vibrator] HasVibrator: ";
    report += TrueFalse(bridge != nullptr && bridge->HasVibrator());
    report += "\n[Vibrator] HasAmplitudeControl: ";
    report += TrueFalse(query("HasAmplitudeControl", &Vibrator::HasAmplitudeControl));
    report += "\n[Vibrator] IsVibrationEffectsSupported: ";
    report +=
        TrueFalse(query("IsVibrationEffectsSupported", &Vibrator::IsVibrationEffectsSupported));
    report += "\n[Vibrator] IsPredefinedEffectsSupported: ";
    report +=
        TrueFalse(query("IsPredefinedEffectsSupported", &Vibrator::IsPredefinedEffectsSupported));
    report += "\n[Vibrator] IsCompositionsSupported: ";
    report += TrueFalse(query("IsCompositionsSupported", &Vibrator::IsCompositionsSupported));

    report += "\n[Vibrator] Effects support:";
    std::optional<std::vector<VibrationEffectSupport>> effects;
    if (bridge != nullptr) {
        auto answer = bridge->EffectSupported();
        // On failure the optional stays empty, which AppendSupport prints as NONE.
        if (answer.Ok())
            effects = std::move(answer.Value());
        else
            errors.push_back(ErrorLine("EffectSupported", answer.Error()));
    }
    AppendSupport(report, kReportedEffects, effects,
                  [](VibrationEffectSupport support) { return ToName(support); });

    report += "\n[Vibrator] Primitives support:";
    std::optional<std::vector<bool>> primitives;
    if (bridge != nullptr) {
        auto answer = bridge->PrimitivesSupported();
        if (answer.Ok())
            primitives = std::move(answer.Value());
        else
            errors.push_back(ErrorLine("PrimitivesSupported", answer.Error()));
    }
    AppendSupport(report, kReportedPrimitives, primitives,
                  [](bool flag) { return std::string(TrueFalse(flag)); });
    return report;
}

void VibratorController::TimingsEditHandler(const std::string& value) {
    // The count belongs to one edit. Starting again from zero is what lets a corrected text be
    // played after a bad one.
    parseErrors = 0;
    std::vector<std::string_view> pieces;
    std::string_view rest = value;
    // "100,,200" gives "100", "" and "200". An emptied field still gives one empty piece, which
    // fails to parse and so blocks play. The pieces are views into value and hold no copy of the
    // text.
    for (;;) {
        const std::size_t comma = rest.find(',');
        pieces.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // Sized before parsing so that a piece keeps its position; one that fails leaves 0 in its
    // place, and the error count keeps such a list from being played.
    timings.emplace(pieces.size(), 0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::int32_t parsed = 0;
        if (ParseInt32(pieces[i], parsed)) {
            (*timings)[i] = parsed;
        } else {
            Append("\n[ERROR] Can't parse " + std::string(pieces[i]));
            ++parseErrors;
        }
    }
}

void VibratorController::TestWaveForm() {
    if (parseErrors >= 1) {
        Append("\n[ERROR] Can't play having " + std::to_string(parseErrors) + " parse errors");
        return;
    }
    const engine::Toggle* toggle = repeat.Get();
    // The value is the index to start over at: 0 repeats the whole list, -1 plays it once. An
    // unassigned toggle counts as off.
    const std::int32_t from = toggle != nullptr && toggle->IsOn() ? 0 : -1;
    if (Vibrator* bridge = vibrator.Get())
        Check("VibrateWaveform", bridge->VibrateWaveform(timings, from));
}

void VibratorController::CancelHandler() {
    if (Vibrator* bridge = vibrator.Get())
        Check("Cancel", bridge->Cancel());
}

void VibratorController::TestVibrate() {
    if (Vibrator* bridge = vibrator.Get())
        Check("Vibrate", bridge->Vibrate(kTestVibrateMilliseconds, kDefaultAmplitude));
}

void VibratorController::TestEffect() {
    if (Vibrator* bridge = vibrator.Get())
        Check("VibratePredefined", bridge->VibratePredefined(static_cast<std::int32_t>(
                                       VibrationEffect::EFFECT_HEAVY_CLICK)));
}

void VibratorController::TestComposition() {
    if (Vibrator* bridge = vibrator.Get())
        Check("VibrateComposition", bridge->VibrateComposition(std::vector<std::int32_t>(
                                        std::begin(kTestComposition), std::end(kTestComposition))));
}

std::string VibratorController::ErrorLine(std::string_view operation,
                                          const engine::JavaError& error) {
    return "\n[ERROR] " + std::string(operation) + " failed: " + error.message;
}

void VibratorController::Check(std::string_view operation, const engine::JavaResult<void>& result) {
    if (!result.Ok())
        Append(ErrorLine(operation, result.Error()));
}

// The new line is added first and the oldest dropped after, so the newest is always kept. With 14
// lines stored, the fifteenth removes the first and raises the hidden count to 1. This bound also
// limits the text that ShowConsole joins on each append.
void VibratorController::Append(std::string_view line) {
    errorLines_.emplace_back(line);
    if (errorLines_.size() > kShownErrorLines) {
        errorLines_.pop_front();
        ++hiddenErrorLines_;
    }
    ShowConsole();
}

// Only reads the stored parts. Without a label nothing is drawn, but Append has already kept the
// line, so a later call with a label would show it.
void VibratorController::ShowConsole() {
    engine::TextLabel* label = console.Get();
    if (label == nullptr)
        return;
    std::string text = report_;
    if (hiddenErrorLines_ > 0) {
        text += "\n[...] " + std::to_string(hiddenErrorLines_) +
                (hiddenErrorLines_ == 1 ? " earlier error line is" : " earlier error lines are") +
                " not shown";
    }
    for (const std::string& line : errorLines_)
        text += line;
    label->SetText(std::move(text));
}

}  // namespace TELO::Vibrator
