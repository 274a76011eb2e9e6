// The vibration test console: a diagnostic screen for the vibrator bridge.
//
// At start it writes a report of the device and of what the plug-in says it
// can do into the console label, then wires the timings field's end of edit,
// the play button and the cancel button. A finished edit of the timings field
// is split at every comma (empty pieces count) and each piece parsed as a
// 32-bit decimal integer: white space (space, tab, line feed, vertical tab, form
// feed, carriage return) around it and one leading '+' or '-' are allowed, the
// digits are ASCII whatever the device's language, and numbers outside the
// 32-bit range do not parse. A piece that does
// not parse adds "\n[ERROR] Can't parse <piece>" to the label and is counted;
// play is refused while the last edit had such pieces. Play sends the waveform
// once, or repeating from its first timing while the repeat toggle is on;
// cancel stops it. Error lines are appended and never cleared, but the label
// shows the last kShownErrorLines of them only: once there are more, the line
// "\n[...] N earlier error lines are not shown" stands between the report and
// them (the number that fits under the report in the shipped panel, so that
// thousands of bad pieces neither slow every frame nor run over the buttons;
// the panel's label also clips what does not fit).
//
// Decided here, where the console's purpose leaves it open:
//   - A plug-in call that fails adds "\n[ERROR] <operation> failed: <error>" to
//     the label (after the report for the queries, whose lines then show False
//     or NONE); nothing else is appended.
//   - An effect or primitive entry that the plug-in leaves out (a shorter array
//     than the report reads) shows as MISSING; extra entries are not shown.
//   - Play before any edit passes no timings array (null) to the plug-in, which
//     hands it to Android; Android refuses it and the refusal shows as an error.
//   - TestVibrate sends a 200 ms one-shot at the device's default amplitude,
//     TestEffect the predefined EFFECT_HEAVY_CLICK, TestComposition a slow rise,
//     a quick fall and a click (PRIMITIVE_SLOW_RISE, PRIMITIVE_QUICK_FALL,
//     PRIMITIVE_CLICK) as one composition.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class InputField;
class TextLabel;
class Toggle;
}  // namespace engine

namespace TELO::Vibrator {

class Vibrator;

class VibratorController : public engine::Component {
    ENGINE_COMPONENT(VibratorController)

    // TestVibrate, TestEffect and TestComposition, for buttons' click events.
    static void Operations(engine::OperationList& ops);
    void Reflect(engine::FieldVisitor& v) override;

    // The play button's handler.
    void TestWaveForm();
    // Entry points for further test buttons (the console's single tests).
    void TestVibrate();
    void TestEffect();
    void TestComposition();

    static constexpr std::int64_t kTestVibrateMilliseconds = 200;
    static constexpr std::int32_t kDefaultAmplitude = -1;
    static constexpr std::size_t kShownErrorLines = 14;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void CancelHandler();
    void TimingsEditHandler(const std::string& value);
    // The start report; the error lines of failed queries go to `errors`.
    std::string Report(std::vector<std::string>& errors);
    static std::string ErrorLine(std::string_view operation, const engine::JavaError& error);
    // Adds an error line ("\n[ERROR] ...") and shows the label again.
    void Append(std::string_view line);
    void ShowConsole();
    // Appends the error line of a failed call.
    void Check(std::string_view operation, const engine::JavaResult<void>& result);

    engine::Handle<Vibrator> vibrator;
    engine::Handle<engine::TextLabel> console;
    engine::Handle<engine::InputField> timingsField;
    engine::Handle<engine::Toggle> repeat;
    engine::Handle<engine::Button> play;
    engine::Handle<engine::Button> cancel;

    std::optional<std::vector<std::int64_t>> timings;
    std::int32_t parseErrors = 0;

    std::string report_;
    std::deque<std::string> errorLines_;  // the last kShownErrorLines
    std::uint64_t hiddenErrorLines_ = 0;  // the ones before them
};

}  // namespace TELO::Vibrator
