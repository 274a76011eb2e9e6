// Vibration in play on the phone: with a Java bridge the game's vibrator bridge is
// switched on and each pulse reaches the stand-in phone as the plug-in's
// predefined effect, or as a one-shot where the phone has none.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/PlayerStats/GameSettings.h"
#include "game/Vibrator/HapticFeedback.h"
#include "tests/jvm/StandInPhone.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/HapticsRecord.h"

namespace {

using TELO::PlayerStats::GameSettings;
using TELO::Vibrator::HapticFeedback;
using TELO::Vibrator::HapticKind;

// The "Vibrator" child is written inactive, so finding it active after the load shows that loading
// with a Java bridge switched it on.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
    {"name": "Haptics", "components": [{"type": "HapticFeedback", "_vibrator": "Haptics/Vibrator"}],
     "children": [{"name": "Vibrator", "active": false, "components": [{"type": "Vibrator"}]}]}]})";

class HapticFeedbackOnThePhoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bridge and the store go in before the settings are dropped and any scene is loaded.
        // Settings are reached through static calls, so an earlier test's values must not carry
        // over.
        engine::JavaBridge::SetCurrent(&jvm_test::Bridge());
        engine::Storage::SetCurrent(&store);
        GameSettings::Unload();
    }
    void TearDown() override {
        // Runs in the reverse order of SetUp. The store pointer has to be cleared here because the
        // store is a member of this fixture and is destroyed right after TearDown.
        GameSettings::Unload();
        engine::Storage::SetCurrent(nullptr);
        engine::JavaBridge::SetCurrent(nullptr);
    }
    HapticFeedback& Load() {
        content.AddFile("s.json", kScene);
        EXPECT_TRUE(content.LoadScene(world.scene, "s.json"));
        phone.TakeRecord();  // the bridge's creation
        return *HapticFeedback::Instance();
    }
    // The order Light, Heavy, Tick, Long fixes the order of the lines in every expected record
    // below.
    std::string PlayAll(HapticFeedback& haptics) {
        for (const HapticKind kind :
             {HapticKind::Light, HapticKind::Heavy, HapticKind::Tick, HapticKind::Long})
            haptics.Play(kind);
        return phone.TakeRecord();
    }

    jvm_test::StandInPhone phone;
    engine::MemoryStore store;
    testing_support::ContentFixture content;
    testing_support::World world;
    engine::ScopedLogCapture log;
    testing_support::HapticsRecord output;
};

TEST_F(HapticFeedbackOnThePhoneTest, APhoneWithPredefinedEffectsGetsThemAndTheLossAOneShot) {
    HapticFeedback& haptics = Load();
    EXPECT_TRUE(world.scene.FindObject("Haptics/Vibrator")->ActiveSelf());
    // Light, Heavy and Tick become effects 0, 5 and 2; Long has no predefined counterpart here and
    // goes out as 450 ms at full amplitude 255.
    EXPECT_EQ(PlayAll(haptics),
              "hasAmplitudeControl()\n"  // asked once, at the first pulse
              "createPredefined(0)\nvibrate(createPredefined(0))\n"
              "createPredefined(5)\nvibrate(createPredefined(5))\n"
              "createPredefined(2)\nvibrate(createPredefined(2))\n"
              "createOneShot(450, 255)\nvibrate(createOneShot(450, 255))");
    EXPECT_TRUE(output.pulses.empty()) << "the phone's vibrator, not the fallback output";
}

TEST_F(HapticFeedbackOnThePhoneTest, OlderPhonesGetOneShotsAndAPhoneWithoutAVibratorNothing) {
    struct Case {
        const char* phone;
        std::string record;
    };
    // Without predefined effects each kind has its own length and strength, such as Light with 15
    // ms at 110. Without amplitude control the lengths stay and each strength becomes -1,
    // Android's default amplitude. Without a vibrator even the amplitude question is not asked.
    const Case cases[] = {
        {"sdk=26",
         "hasAmplitudeControl()\ncreateOneShot(15, 110)\nvibrate(createOneShot(15, 110))\n"
         "createOneShot(45, 255)\nvibrate(createOneShot(45, 255))\n"
         "createOneShot(8, 70)\nvibrate(createOneShot(8, 70))\n"
         "createOneShot(450, 255)\nvibrate(createOneShot(450, 255))"},
        {"sdk=26 amplitude=false",
         "hasAmplitudeControl()\ncreateOneShot(15, -1)\nvibrate(createOneShot(15, -1))\n"
         "createOneShot(45, -1)\nvibrate(createOneShot(45, -1))\n"
         "createOneShot(8, -1)\nvibrate(createOneShot(8, -1))\n"
         "createOneShot(450, -1)\nvibrate(createOneShot(450, -1))"},
        {"vibrator=false", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        // The phone is configured before the scene is loaded, since the vibrator keeps the answer
        // to hasVibrator() that it got at its creation.
        phone.Configure(c.phone);
        testing_support::World fresh;  // a context of its own: the phone and store go on it too
        engine::JavaBridge::SetCurrent(&jvm_test::Bridge());
        engine::Storage::SetCurrent(&store);
        content.AddFile("s.json", kScene);
        ASSERT_TRUE(content.LoadScene(fresh.scene, "s.json"));
        phone.TakeRecord();
        EXPECT_EQ(PlayAll(*HapticFeedback::Instance()), c.record);
    }
}

TEST_F(HapticFeedbackOnThePhoneTest, VibrationTurnedOffReachesNothing) {
    HapticFeedback& haptics = Load();
    // Switched off after the load, so the setting has to act on a HapticFeedback that is already
    // running.
    GameSettings::SetVibration(false);
    EXPECT_EQ(PlayAll(haptics), "");
    EXPECT_TRUE(output.pulses.empty());
}

}  // namespace
