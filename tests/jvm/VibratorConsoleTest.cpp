// The shipped vibration test console (content/parts/VibratorConsole.json) on a
// real Java VM with the stand-in phone: its report, the timings field's parse
// rules, play, repeat, cancel and the single test buttons.
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/Vibrator/VibratorController.h"
#include "tests/jvm/StandInPhone.h"
#include "tests/support/GameWorld.h"

namespace {

using jvm_test::StandInPhone;

constexpr const char* kScene = "scenes/Console.scene.json";

// Each test opens a console, works its controls with Type and Click, and checks two results: the
// label, where errors are appended below the report, and the phone's record of requests.
class VibratorConsoleTest : public ::testing::Test {
protected:
    // The console alone in a scene, started on the phone as configured.
    std::unique_ptr<testing_support::GameWorld> Open(std::string_view settings = "") {
        // Configured before the world starts, because the console queries the phone for its report
        // while starting.
        phone.Configure(settings);
        auto world = std::make_unique<testing_support::GameWorld>();
        // Bridge and device are set once the world exists and before it starts, so the report
        // already finds both.
        engine::JavaBridge::SetCurrent(&jvm_test::Bridge());
        engine::Device::Set(engine::DeviceType::Handheld, "Pixel 7", "test phone");
        world->Put(kScene,
                   R"({"type": "Scene", "objects": [{"template": "parts/VibratorConsole.json"}]})");
        EXPECT_TRUE(world->Start(kScene));
        // After one frame the report stands in the label. The requests made for it are then
        // dropped, so a test's first TakeRecord holds only what the test itself caused.
        world->Frames(1);
        phone.TakeRecord();
        return world;
    }

    StandInPhone phone;
};

std::string Label(testing_support::GameWorld& world) {
    return world.Get<engine::TextLabel>("VibratorConsole/Report").Text();
}
void Type(testing_support::GameWorld& world, const std::string& text) {
    EXPECT_TRUE(world.Get<engine::InputField>("VibratorConsole/Timings").EndEdit(text));
}
// Taps the middle of a button or the toggle.
void Click(testing_support::GameWorld& world, const std::string& control) {
    // Goes through the screen position instead of calling the button's handler, so layout and
    // input routing are tested along with the console.
    world.Tap(world.Get<engine::RectTransform>("VibratorConsole/" + control).ScreenRect().Center());
}
// What the phone records for a waveform the console plays.
std::string Played(const std::string& timings, int repeat) {
    // The effect is recorded once when created and once when played: Played("0, 100", 0) gives
    // "createWaveform([0, 100], 0)" and, on the next line, "vibrate(createWaveform([0, 100], 0))".
    // The timings must be written as the phone prints them, with a comma and a space, however they
    // were typed.
    const std::string effect = "createWaveform([" + timings + "], " + std::to_string(repeat) + ")";
    return effect + "\nvibrate(" + effect + ")";
}

TEST_F(VibratorConsoleTest, TheReportDescribesTheDeviceAndWhatThePluginSaysByteForByte) {
    struct Case {
        const char* device;
        const char* settings;
        std::string report;
    };
    // What the console's device says, the support of a recent phone and the
    // stand-in phone's primitives, shared by several cases.
    const std::string device =
        "[DEVICE] Type: Handheld\n[DEVICE] Model: Pixel 7\n[DEVICE] Name: test phone";
    // Holds for the cases that keep the default Android level. The Android 10 case spells out its
    // own three lines because compositions need API 30.
    const std::string recent =
        "\n[Vibrator] IsVibrationEffectsSupported: True"
        "\n[Vibrator] IsPredefinedEffectsSupported: True"
        "\n[Vibrator] IsCompositionsSupported: True";
    const std::string primitives =
        "\n[Vibrator] Primitives support:"
        "\n\t PRIMITIVE_CLICK \t| True\n\t PRIMITIVE_QUICK_RISE \t| True"
        "\n\t PRIMITIVE_SLOW_RISE \t| False\n\t PRIMITIVE_QUICK_FALL \t| True"
        "\n\t PRIMITIVE_TICK \t| True";
    // The effect answers are matched to the names by position: 0 reads as UNKNOWN, 1 as YES and 2
    // as NO. With "effects=1,9,0" the 9 has no name and is shown as a number, and the fourth
    // effect, left without an answer, is MISSING. With "effects=2,2,2,2,1" the fifth answer has no
    // effect to go with and is ignored. A query that fails shows as False in its own line, with
    // the reason added after the whole report.
    const std::vector<Case> cases = {
        {"a recent phone with every kind of support", "",
         device + "\n[Vibrator] HasVibrator: True\n[Vibrator] HasAmplitudeControl: True" + recent +
             "\n[Vibrator] Effects support:"
             "\n\t EFFECT_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"
             "\n\t EFFECT_DOUBLE_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"
             "\n\t EFFECT_TICK \t| VIBRATION_EFFECT_SUPPORT_NO"
             "\n\t EFFECT_HEAVY_CLICK \t| VIBRATION_EFFECT_SUPPORT_UNKNOWN" +
             primitives},
        {"an Android 10 phone without a vibrator", "sdk=29 vibrator=false amplitude=false",
         device + "\n[Vibrator] HasVibrator: False\n[Vibrator] HasAmplitudeControl: False"
                  "\n[Vibrator] IsVibrationEffectsSupported: True"
                  "\n[Vibrator] IsPredefinedEffectsSupported: True"
                  "\n[Vibrator] IsCompositionsSupported: False"
                  "\n[Vibrator] Effects support:\n\tNONE"
                  "\n[Vibrator] Primitives support:\n\tNONE"},
        {"a phone answering with a value outside the enumeration, and short",
         "effects=1,9,0 primitives=true",
         device + "\n[Vibrator] HasVibrator: True\n[Vibrator] HasAmplitudeControl: True" + recent +
             "\n[Vibrator] Effects support:"
             "\n\t EFFECT_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"
             "\n\t EFFECT_DOUBLE_CLICK \t| 9"
             "\n\t EFFECT_TICK \t| VIBRATION_EFFECT_SUPPORT_UNKNOWN"
             "\n\t EFFECT_HEAVY_CLICK \t| MISSING"
             "\n[Vibrator] Primitives support:"
             "\n\t PRIMITIVE_CLICK \t| True\n\t PRIMITIVE_QUICK_RISE \t| MISSING"
             "\n\t PRIMITIVE_SLOW_RISE \t| MISSING\n\t PRIMITIVE_QUICK_FALL \t| MISSING"
             "\n\t PRIMITIVE_TICK \t| MISSING"},
        {"a phone whose vibrator fails a query", "fail=hasAmplitudeControl effects=2,2,2,2,1",
         device + "\n[Vibrator] HasVibrator: True\n[Vibrator] HasAmplitudeControl: False" + recent +
             "\n[Vibrator] Effects support:"
             "\n\t EFFECT_CLICK \t| VIBRATION_EFFECT_SUPPORT_NO"
             "\n\t EFFECT_DOUBLE_CLICK \t| VIBRATION_EFFECT_SUPPORT_NO"
             "\n\t EFFECT_TICK \t| VIBRATION_EFFECT_SUPPORT_NO"
             "\n\t EFFECT_HEAVY_CLICK \t| VIBRATION_EFFECT_SUPPORT_NO" +
             primitives +
             "\n[ERROR] HasAmplitudeControl failed: java.lang.IllegalStateException: the "
             "stand-in vibrator fails hasAmplitudeControl"},
    };
    for (const Case& c : cases) {
        // Never used by name: constructing it puts the phone back to its defaults, so a setting
        // such as fail= from one case does not reach the next. Open then configures that same
        // phone through the fixture's member.
        StandInPhone fresh;
        auto world = Open(c.settings);
        EXPECT_EQ(Label(*world), c.report) << c.device;
    }
}

// One edit after the other in one console: what each edit makes of the typed
// text, and what play then does.
TEST_F(VibratorConsoleTest, TheTimingsFieldSplitsAtCommasAndParsesThirtyTwoBitIntegers) {
    struct Case {
        std::string typed;
        std::string appended;  // to the label by the edit and the play after it
        std::string record;    // what reaches the phone by the play
    };
    // Blanks around a number, a leading plus and leading zeros are accepted, so " +5 ,007,\t7\n"
    // arrives as 5, 7, 7. An empty piece is an error: ",5," splits into three pieces and two of
    // them fail. The limits are those of a 32-bit int, so 2147483647 passes and 2147483648 does
    // not. One bad piece is enough for Play to send nothing at all.
    const std::vector<Case> cases = {
        {"0, 200, 100, 300", "", Played("0, 200, 100, 300", -1)},
        {"100;200", "\n[ERROR] Can't parse 100;200\n[ERROR] Can't play having 1 parse errors", ""},
        {" +5 ,007,\t7\n", "", Played("5, 7, 7", -1)},
        {"100,,200", "\n[ERROR] Can't parse \n[ERROR] Can't play having 1 parse errors", ""},
        {"2147483647", "", Played("2147483647", -1)},
        {"", "\n[ERROR] Can't parse \n[ERROR] Can't play having 1 parse errors", ""},
        {",5,",
         "\n[ERROR] Can't parse \n[ERROR] Can't parse \n[ERROR] Can't play having 2 parse errors",
         ""},
        {"2147483648", "\n[ERROR] Can't parse 2147483648\n[ERROR] Can't play having 1 parse errors",
         ""},
        {"-2147483649,1",
         "\n[ERROR] Can't parse -2147483649\n[ERROR] Can't play having 1 parse errors", ""},
        // The smallest int parses and reaches the phone, which refuses a negative timing.
        {"-2147483648, 10",
         "\n[ERROR] VibrateWaveform failed: java.lang.IllegalArgumentException: waveform timings "
         "cannot be negative, got -2147483648",
         "createWaveform([-2147483648, 10], -1)"},
        {"1 2,0x10,+,+-1,5.0,\xEF\xBC\x91,- 1",
         "\n[ERROR] Can't parse 1 2\n[ERROR] Can't parse 0x10\n[ERROR] Can't parse +"
         "\n[ERROR] Can't parse +-1\n[ERROR] Can't parse 5.0\n[ERROR] Can't parse \xEF\xBC\x91"
         "\n[ERROR] Can't parse - 1\n[ERROR] Can't play having 7 parse errors",
         ""},
        {"-0,+300", "", Played("0, 300", -1)},
    };
    auto world = Open();
    const std::string report = Label(*world);
    // The console is shared, so errors pile up from case to case. The table adds 22 error lines in
    // total, and the check after the loop expects 8 of them hidden; a new case that produces
    // errors changes that number.
    for (const Case& c : cases) {
        const std::string before = Label(*world);
        Type(*world, c.typed);
        Click(*world, "Play");
        const std::string after = Label(*world);
        ASSERT_EQ(after.substr(0, report.size()), report) << "the device report stays";
        if (c.appended.empty()) {
            EXPECT_EQ(after, before) << "typed: " << c.typed;
        } else {
            // Guards the subtraction below, which would wrap around to a huge position if the
            // label were shorter than the expected text. Only the end is compared, since older
            // error lines may have been dropped from the middle of the label.
            ASSERT_GE(after.size(), c.appended.size()) << "typed: " << c.typed;
            EXPECT_EQ(after.substr(after.size() - c.appended.size()), c.appended)
                << "typed: " << c.typed;
        }
        EXPECT_EQ(phone.TakeRecord(), c.record) << "typed: " << c.typed;
    }
    // The lines of all those edits are more than the console shows.
    EXPECT_NE(Label(*world).find("\n[...] 8 earlier error lines are not shown\n"),
              std::string::npos)
        << Label(*world);
}

TEST_F(VibratorConsoleTest, PlayBeforeAnyEditPassesNoTimingsAndTheRefusalShows) {
    auto world = Open();
    const std::string before = Label(*world);
    Click(*world, "Play");
    // Timings never edited are passed as null, not as an empty array. The request is recorded
    // before the phone refuses it, and no vibrate line follows.
    EXPECT_EQ(phone.TakeRecord(), "createWaveform(null, -1)");
    EXPECT_EQ(Label(*world).substr(before.size()),
              "\n[ERROR] VibrateWaveform failed: java.lang.NullPointerException: timings");
}

TEST_F(VibratorConsoleTest, RepeatIsReadWhenPlayIsPressedAndCancelStops) {
    auto world = Open();
    Type(*world, "0,100");
    // The toggle starts off, so this first click turns repeating on. Play then passes 0, the index
    // to repeat from, and -1 once the second click has turned it off. The typed timings stay in
    // force through Cancel and need no new edit.
    Click(*world, "Repeat");
    Click(*world, "Play");
    EXPECT_EQ(phone.TakeRecord(), Played("0, 100", 0));
    Click(*world, "Cancel");
    EXPECT_EQ(phone.TakeRecord(), "cancel()");
    Click(*world, "Repeat");
    Click(*world, "Play");
    EXPECT_EQ(phone.TakeRecord(), Played("0, 100", -1));
}

TEST_F(VibratorConsoleTest, TheSingleTestButtonsSendAOneShotAnEffectAndAComposition) {
    auto world = Open();
    Click(*world, "OneShot");
    EXPECT_EQ(phone.TakeRecord(), "createOneShot(200, -1)\nvibrate(createOneShot(200, -1))");
    Click(*world, "Effect");
    EXPECT_EQ(phone.TakeRecord(), "createPredefined(5)\nvibrate(createPredefined(5))");
    Click(*world, "Composition");
    EXPECT_EQ(phone.TakeRecord(),
              "startComposition()\naddPrimitive(5)\naddPrimitive(6)\naddPrimitive(1)"
              "\ncompose([5, 6, 1])\nvibrate(compose([5, 6, 1]))");
    // Changes the phone under a running console: the Android level is checked when the composition
    // is requested, not remembered from the start.
    phone.Configure("sdk=29");
    const std::string before = Label(*world);
    Click(*world, "Composition");
    EXPECT_EQ(Label(*world).substr(before.size()),
              "\n[ERROR] VibrateComposition failed: java.lang.UnsupportedOperationException: "
              "compositions need Android API 30, the device has 29");
}

TEST_F(VibratorConsoleTest, ADestroyedConsoleNoLongerHearsItsButtons) {
    auto world = Open();
    Type(*world, "0,100");
    // Only the controller component is destroyed. The buttons stay and can still be tapped, so an
    // empty record means that their clicks no longer reach it. The valid timings typed before rule
    // out a parse error as the reason for the silence.
    world->Scene().Destroy(
        *world->Object("VibratorConsole").GetComponent<TELO::Vibrator::VibratorController>());
    world->Frames(1);
    Click(*world, "Play");
    Click(*world, "Cancel");
    EXPECT_EQ(phone.TakeRecord(), "");
}

}  // namespace
