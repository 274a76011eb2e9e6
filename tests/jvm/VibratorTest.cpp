// The vibrator bridge against a real Java VM: what reaches the stand-in phone
// through the haptics plug-in for each operation, answers, nulls and errors.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Log.h"
#include "game/Vibrator/Vibrator.h"
#include "tests/jvm/StandInPhone.h"
#include "tests/support/ContentFixture.h"

namespace {

using jvm_test::StandInPhone;
using TELO::Vibrator::VibrationEffectSupport;
using TELO::Vibrator::Vibrator;

// The world is built with the fixture, before SetUp puts the bridge in place; vibrators are
// created only inside the tests, so each one finds the bridge.
class VibratorTest : public ::testing::Test {
protected:
    void SetUp() override { engine::JavaBridge::SetCurrent(&jvm_test::Bridge()); }
    // canVibrate is static and shared by all vibrators, so a test that clears it would otherwise
    // silence HasVibrator in the tests after it.
    void TearDown() override { Vibrator::canVibrate = true; }

    // A new vibrator on the phone as configured so far; the creation's requests are dropped.
    Vibrator& Make() {
        // Each call adds another object and leaves earlier ones alive, which lets a test compare
        // vibrators created under different phone settings.
        Vibrator& made = world.scene.CreateObject("Vibrator").AddComponent<Vibrator>();
        phone.TakeRecord();
        return made;
    }

    StandInPhone phone;
    testing_support::World world;
    engine::ScopedLogCapture log;  // the world's log
};

std::string ErrorOf(const engine::JavaResult<void>& result) {
    return result.Ok() ? "(no error)" : result.Error().message;
}

TEST_F(VibratorTest, CreationLogsMakesThePluginAndCachesItsHasVibratorAnswer) {
    // Created directly and not through Make, which would throw away the very request checked here.
    world.scene.CreateObject("Vibrator").AddComponent<Vibrator>();
    EXPECT_EQ(log.sink.Lines(),
              std::vector<std::string>{"[info] [Vibrator] Creating vibrator object"});
    EXPECT_EQ(phone.TakeRecord(), "hasVibrator()");
}

TEST_F(VibratorTest, HasVibratorIsTheCachedAnswerWhileCanVibrateIsSet) {
    Vibrator& with = Make();
    // The first vibrator was created while the phone still had one, so it goes on answering true
    // after this change; only the second, created afterwards, sees false.
    phone.Configure("vibrator=false");
    Vibrator& without = Make();
    EXPECT_TRUE(with.HasVibrator());
    EXPECT_FALSE(without.HasVibrator());
    EXPECT_EQ(phone.TakeRecord(), "") << "answered from the cache";

    // Overrules the cached true without changing it.
    Vibrator::canVibrate = false;
    EXPECT_FALSE(with.HasVibrator());
    // No other operation looks at the switch.
    EXPECT_TRUE(with.Vibrate(100, 255).Ok());
    EXPECT_EQ(phone.TakeRecord(), "createOneShot(100, 255)\nvibrate(createOneShot(100, 255))");
}

// Every operation reaches the plug-in with its exact Java arguments, on a phone
// with a vibrator and on one without.
TEST_F(VibratorTest, EveryOperationReachesThePhoneWithItsExactArguments) {
    struct Case {
        const char* what;
        std::function<engine::JavaResult<void>(Vibrator&)> call;
        std::string record;
    };
    // The duration 4294967296 is 2 to the power 32 and would arrive as 0 if any step cut it to 32
    // bits. The two waveform forms stay apart in the record, with two arguments or three. A
    // composition is sent in one call and its primitives are added in the order given, but it is
    // played by a single vibrate.
    const std::vector<Case> cases = {
        {"one-shot", [](Vibrator& v) { return v.Vibrate(200, -1); },
         "createOneShot(200, -1)\nvibrate(createOneShot(200, -1))"},
        {"a duration past 32 bits", [](Vibrator& v) { return v.Vibrate(4'294'967'296, 1); },
         "createOneShot(4294967296, 1)\nvibrate(createOneShot(4294967296, 1))"},
        {"predefined", [](Vibrator& v) { return v.VibratePredefined(5); },
         "createPredefined(5)\nvibrate(createPredefined(5))"},
        {"waveform without amplitudes",
         [](Vibrator& v) {
             return v.VibrateWaveform(std::vector<std::int64_t>{0, 200, 100, 300}, 1);
         },
         "createWaveform([0, 200, 100, 300], 1)\nvibrate(createWaveform([0, 200, 100, 300], 1))"},
        {"waveform with amplitudes",
         [](Vibrator& v) {
             return v.VibrateWaveform(std::vector<std::int64_t>{0, 200},
                                      std::vector<std::int32_t>{0, 255}, -1);
         },
         "createWaveform([0, 200], [0, 255], -1)\nvibrate(createWaveform([0, 200], [0, 255], -1))"},
        {"composition as one array",
         [](Vibrator& v) {
             return v.VibrateComposition(std::vector<std::int32_t>{5, 6, 1});
         },
         "startComposition()\naddPrimitive(5)\naddPrimitive(6)\naddPrimitive(1)\n"
         "compose([5, 6, 1])\nvibrate(compose([5, 6, 1]))"},
        {"cancel", [](Vibrator& v) { return v.Cancel(); }, "cancel()"},
    };
    // The second round shows that a cached "no vibrator" does not hold back any operation: the
    // expected records are the same for both phones. The vibrator is made after Configure so that
    // it caches the matching answer.
    for (const char* device : {"vibrator=true", "vibrator=false"}) {
        phone.Configure(device);
        Vibrator& vibrator = Make();
        for (const Case& c : cases) {
            EXPECT_EQ(ErrorOf(c.call(vibrator)), "(no error)") << device << ", " << c.what;
            EXPECT_EQ(phone.TakeRecord(), c.record) << device << ", " << c.what;
        }
    }
}

TEST_F(VibratorTest, NullArraysReachThePhoneAsNullNotEmpty) {
    Vibrator& vibrator = Make();
    struct Case {
        const char* what;
        std::function<engine::JavaResult<void>(Vibrator&)> call;
        std::string record;
        std::string error;
    };
    // The record shows how far each call got before Java refused it. Null primitives fail right
    // after startComposition(), while an empty list gets as far as compose([]). None of the cases
    // reaches vibrate.
    const std::vector<Case> cases = {
        {"no timings", [](Vibrator& v) { return v.VibrateWaveform(std::nullopt, -1); },
         "createWaveform(null, -1)", "java.lang.NullPointerException: timings"},
        {"no amplitudes",
         [](Vibrator& v) {
             return v.VibrateWaveform(std::vector<std::int64_t>{0, 100}, std::nullopt, -1);
         },
         "createWaveform([0, 100], null, -1)", "java.lang.NullPointerException: amplitudes"},
        {"empty timings",
         [](Vibrator& v) { return v.VibrateWaveform(std::vector<std::int64_t>{}, -1); },
         "createWaveform([], -1)",
         "java.lang.IllegalArgumentException: a waveform needs at least one timing above 0"},
        {"no primitives", [](Vibrator& v) { return v.VibrateComposition(std::nullopt); },
         "startComposition()", "java.lang.NullPointerException"},
        {"no primitive at all",
         [](Vibrator& v) { return v.VibrateComposition(std::vector<std::int32_t>{}); },
         "startComposition()\ncompose([])",
         "java.lang.IllegalStateException: a composition needs at least one primitive"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.call(vibrator));
        // Compares only the beginning, so a case can name just the exception type, as the one with
        // null primitives does, whatever text the Java VM adds to it.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
        EXPECT_EQ(phone.TakeRecord(), c.record) << c.what;
    }
}

TEST_F(VibratorTest, QueriesGiveTheJavaAnswersUnchangedNullIncluded) {
    phone.Configure("amplitude=false effects=1,7,2,0 primitives=true,false,false,true,false");
    Vibrator& vibrator = Make();
    const auto amplitude = vibrator.HasAmplitudeControl();
    // The ASSERT checks stop the test before Value() is read from a failed result or from an empty
    // optional.
    ASSERT_TRUE(amplitude.Ok());
    EXPECT_FALSE(amplitude.Value());
    const auto effects = vibrator.EffectSupported();
    ASSERT_TRUE(effects.Ok()) << effects.Error().message;
    ASSERT_TRUE(effects.Value().has_value());
    ASSERT_EQ(effects.Value()->size(), 4u);
    EXPECT_EQ(effects.Value()->at(0), VibrationEffectSupport::VIBRATION_EFFECT_SUPPORT_YES);
    // The 7 passes through the enumeration type unchanged, and ToName falls back to the number
    // where there is no name.
    EXPECT_EQ(ToName(effects.Value()->at(1)), "7") << "a value outside the enumeration stays";
    EXPECT_EQ(effects.Value()->at(2), VibrationEffectSupport::VIBRATION_EFFECT_SUPPORT_NO);
    const auto primitives = vibrator.PrimitivesSupported();
    ASSERT_TRUE(primitives.Ok());
    EXPECT_EQ(primitives.Value(), (std::vector<bool>{true, false, false, true, false}));
    // The answers belong to the ids by position: the four effect answers to 0, 1, 2 and 5, the
    // five primitive answers to 1, 4, 5, 6 and 7.
    EXPECT_EQ(phone.TakeRecord(),
              "hasAmplitudeControl()\nareEffectsSupported([0, 1, 2, 5])\n"
              "arePrimitivesSupported([1, 4, 5, 6, 7])");

    // An Android 10 phone: effects and primitives cannot be asked; the plug-in answers null.
    phone.Configure("sdk=29");
    // Null is a valid answer, not an error: the call succeeds with an empty optional. The vibrator
    // is still the one made before the change, so unlike HasVibrator these queries ask again at
    // each call.
    EXPECT_EQ(vibrator.EffectSupported().Value(), std::nullopt);
    EXPECT_EQ(vibrator.PrimitivesSupported().Value(), std::nullopt);
    EXPECT_TRUE(vibrator.IsPredefinedEffectsSupported().Value());
    EXPECT_FALSE(vibrator.IsCompositionsSupported().Value());
    phone.Configure("sdk=25");
    // Vibration effects came with API 26, so 25 is the last level without them.
    EXPECT_FALSE(vibrator.IsVibrationEffectsSupported().Value());
    EXPECT_FALSE(vibrator.HasAmplitudeControl().Value());
}

TEST_F(VibratorTest, AJavaExceptionComesBackAsTheErrorOfTheCall) {
    Vibrator& vibrator = Make();
    // The bridge passes the values on unchecked; it is the Java side that refuses a duration of 0
    // here and the effect 3 below, which is not among the known 0, 1, 2 and 5.
    EXPECT_EQ(ErrorOf(vibrator.Vibrate(0, 100)),
              "java.lang.IllegalArgumentException: a one-shot needs a positive duration, got 0");
    EXPECT_EQ(ErrorOf(vibrator.VibratePredefined(3)),
              "java.lang.IllegalArgumentException: unknown predefined effect 3");
    // The second fail= replaces the first, so Cancel works and only the amplitude query throws.
    phone.Configure("fail=cancel fail=hasAmplitudeControl");
    EXPECT_EQ(ErrorOf(vibrator.Cancel()), "(no error)") << "only the last fail= counts";
    const auto amplitude = vibrator.HasAmplitudeControl();
    ASSERT_FALSE(amplitude.Ok());
    EXPECT_EQ(amplitude.Error().message,
              "java.lang.IllegalStateException: the stand-in vibrator fails hasAmplitudeControl");
    phone.Configure("sdk=28");
    EXPECT_EQ(ErrorOf(vibrator.VibratePredefined(0)),
              "java.lang.UnsupportedOperationException: predefined effects need Android API 29, "
              "the device has 28");
    // Phones before Android 8 take one-shots and patterns through the calls of their time.
    phone.Configure("sdk=25");
    // Drops the requests of the calls above, so the record below holds just the two old-style
    // ones.
    phone.TakeRecord();
    EXPECT_TRUE(vibrator.Vibrate(50, 10).Ok());
    EXPECT_TRUE(vibrator.VibrateWaveform(std::vector<std::int64_t>{0, 50}, -1).Ok());
    // The amplitude 10 is gone from the record, since the call before API 26 takes only a
    // duration.
    EXPECT_EQ(phone.TakeRecord(), "vibrate(50)\nvibrate([0, 50], -1)");
}

TEST_F(VibratorTest, WithoutAPluginCreationSaysWhyAndTheOperationsLogOnceAndDoNothing) {
    struct Case {
        const char* settings;
        bool constructs;    // whether creation got as far as making the plug-in
        std::string error;  // the start of the creation's error line
    };
    // Creation can fail at two points. Without an activity it stops before the plug-in is made, so
    // the "Creating" line is missing. Without a vibrator service that line is logged first, and
    // then the plug-in's constructor throws.
    const std::vector<Case> cases = {
        {"activity=none", false,
         "[error] [Vibrator] No vibrator object: com.emberdash.player.PlayerActivity."
         "currentActivity holds no activity"},
        {"service=none", true,
         "[error] [Vibrator] No vibrator object: com.emberdash.haptics.VibrateController "
         "(Landroid/app/Activity;)V: java.lang.IllegalStateException: the activity has no "
         "vibrator service"},
    };
    for (const Case& c : cases) {
        StandInPhone fresh;
        fresh.Configure(c.settings);
        // The log is shared by both cases, so it is emptied to let the counts below cover this
        // vibrator alone.
        log.sink.entries.clear();
        Vibrator& vibrator = world.scene.CreateObject("Vibrator").AddComponent<Vibrator>();
        const std::vector<std::string> lines = log.sink.Lines();
        // Also protects lines[0] and lines.back() below from an empty list.
        ASSERT_EQ(lines.size(), c.constructs ? 2u : 1u) << c.settings;
        if (c.constructs) {
            EXPECT_EQ(lines[0], "[info] [Vibrator] Creating vibrator object");
        }
        EXPECT_EQ(lines.back().substr(0, c.error.size()), c.error) << lines.back();
        EXPECT_FALSE(vibrator.HasVibrator());
        // Without a plug-in the operations still report success, with false or null as the answer,
        // so callers need no special case. This has to be the first operation after HasVibrator,
        // because the single warning names the one that triggered it.
        EXPECT_TRUE(vibrator.HasAmplitudeControl().Ok());
        EXPECT_FALSE(vibrator.HasAmplitudeControl().Value());
        EXPECT_EQ(vibrator.EffectSupported().Value(), std::nullopt);
        EXPECT_TRUE(vibrator.Vibrate(100, -1).Ok());
        EXPECT_TRUE(vibrator.Cancel().Ok());
        EXPECT_EQ(
            log.sink.Count("[warning] [Vibrator] No vibrator object: HasAmplitudeControl "
                           "and the other vibrator operations do nothing (context: Vibrator)"),
            1u);
        // Creation's own lines plus one warning: 2 entries in all for "activity=none" and 3 for
        // "service=none". The second case logs its warning again, so it comes once for each
        // vibrator and not once for the process.
        EXPECT_EQ(log.sink.entries.size(), lines.size() + 1) << "logged once";
        EXPECT_EQ(fresh.TakeRecord(), "") << c.settings;
    }
}

}  // namespace
