// Vibration in play off the phone: pulses reach the installed output unless the
// player turned vibration off with the menu's switch; the switch's setting lives
// under its own key, apart from the progress record. (On the phone, through the
// plug-in: tests/jvm/HapticFeedbackTest.cpp.)
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/TextLabel.h"
#include "game/PlayerStats/GameSettings.h"
#include "game/Vibrator/HapticFeedback.h"
#include "game/Vibrator/VibrationSwitch.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/HapticsRecord.h"

namespace {

using TELO::PlayerStats::GameSettings;
using TELO::Vibrator::HapticFeedback;
using TELO::Vibrator::HapticKind;

// Drives vibration through a small scene and watches three places: the recorded pulses, the
// switch's label and the stored settings text. The scene pairs the feedback component, whose
// vibrator object starts inactive, with a switch that has its own text for "off". Play and Toggle
// meet only in GameSettings, which outlives a single test, so the fixture swaps in a memory store
// and unloads the settings around each one.
constexpr const char* kScene = R"({"type": "Scene", "objects": [
    {"name": "Haptics", "components": [{"type": "HapticFeedback", "_vibrator": "Haptics/Vibrator"}],
     "children": [{"name": "Vibrator", "active": false, "components": [{"type": "Vibrator"}]}]},
    {"name": "Switch", "components": [{"type": "VibrationSwitch", "_label": "Switch/Label",
       "_offText": "NO BUZZ"}],
     "children": [{"name": "Label", "components": [{"type": "TextLabel"}]}]}]})";

class HapticFeedbackTest : public ::testing::Test {
protected:
    // The settings are static: unloading them makes the next read come from this test's store and
    // not from what an earlier test left in memory.
    void SetUp() override {
        engine::Storage::SetCurrent(&store);
        GameSettings::Unload();
    }
    // The store is a member and dies with the fixture, so the global pointer to it has to be
    // cleared first.
    void TearDown() override {
        GameSettings::Unload();
        engine::Storage::SetCurrent(nullptr);
    }
    // Kept out of SetUp because the test of stored text needs no scene. A failed ASSERT here
    // leaves only this helper, and the calling test goes on.
    void Load() {
        content.AddFile("s.json", kScene);
        ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    }
    // Valid only after Load, which creates the instance.
    HapticFeedback& Haptics() { return *HapticFeedback::Instance(); }
    TELO::Vibrator::VibrationSwitch& Switch() {
        return *world.scene.FindObject("Switch")->GetComponent<TELO::Vibrator::VibrationSwitch>();
    }
    std::string Label() {
        return world.scene.FindObject("Switch/Label")->GetComponent<engine::TextLabel>()->Text();
    }

    // Declared first and so destroyed last, after the world whose components may use it.
    engine::MemoryStore store;
    testing_support::ContentFixture content;
    testing_support::World world;
    engine::ScopedLogCapture log;
    testing_support::HapticsRecord output;
};

TEST_F(HapticFeedbackTest, EachKindReachesTheOutputAsItsPulseWithoutTouchingTheVibratorBridge) {
    Load();
    for (const HapticKind kind :
         {HapticKind::Light, HapticKind::Heavy, HapticKind::Tick, HapticKind::Long})
        Haptics().Play(kind);
    EXPECT_EQ(output.pulses, (std::vector<std::string>{"Light", "Heavy", "Tick", "Long"}));
    EXPECT_FALSE(world.scene.FindObject("Haptics/Vibrator")->ActiveSelf())
        << "without a Java bridge the bridge is never made";
    EXPECT_EQ(log.sink.entries.size(), 0u) << "so it says nothing of a missing plug-in";
    // Light and tick are short, heavy longer and stronger, a loss long.
    const auto light = HapticFeedback::PulseOf(HapticKind::Light);
    const auto heavy = HapticFeedback::PulseOf(HapticKind::Heavy);
    const auto tick = HapticFeedback::PulseOf(HapticKind::Tick);
    const auto loss = HapticFeedback::PulseOf(HapticKind::Long);
    EXPECT_LT(tick.milliseconds, light.milliseconds);
    EXPECT_LT(light.milliseconds, heavy.milliseconds);
    EXPECT_LT(heavy.milliseconds, loss.milliseconds);
    EXPECT_LT(light.amplitude, heavy.amplitude);
}

TEST_F(HapticFeedbackTest, TheSwitchTurnsVibrationOffAndOnAndTheSettingIsKeptApartFromTheProgress) {
    Load();
    EXPECT_EQ(Label(), "VIBRATION ON") << "on for a new player";
    Switch().Toggle();
    // The text comes from the scene's "_offText"; the scene gives none for "on", so that label is
    // the component's own.
    EXPECT_EQ(Label(), "NO BUZZ");
    EXPECT_EQ(store.Get("Settings"), R"({"vibration":false})");
    EXPECT_EQ(store.Get("PlayerData"), std::nullopt) << "the progress record is not touched";
    Haptics().Play(HapticKind::Heavy);
    EXPECT_TRUE(output.pulses.empty()) << "off: nothing vibrates";

    Switch().Toggle();
    EXPECT_EQ(Label(), "VIBRATION ON");
    // The list holds this tick alone, so the heavy pulse played while vibration was off was
    // dropped, not held back for later.
    EXPECT_EQ(output.pulses, std::vector<std::string>{"Tick"}) << "turned on, it ticks once";
    EXPECT_EQ(store.Get("Settings"), R"({"vibration":true})");
}

TEST_F(HapticFeedbackTest, TheSettingIsReadAtTheStartAndUnreadableTextIsKeptAside) {
    struct Case {
        const char* stored;
        bool vibration;
        bool keptAside;
    };
    // The second text is valid JSON with a value of the wrong type, the third is no JSON at all.
    // Both fall back to vibration on and are copied to a numbered key.
    for (const Case c : {Case{R"({"vibration":false})", false, false},
                         Case{R"({"vibration":"often"})", true, true}, Case{"][", true, true}}) {
        SCOPED_TRACE(c.stored);
        // A store for each case, so the copy set aside gets the number 1 every time.
        engine::MemoryStore fresh;
        engine::Storage::SetCurrent(&fresh);
        // Must come before the read below, or Vibration() would answer with the value of the case
        // before.
        GameSettings::Unload();
        fresh.Set("Settings", c.stored);
        EXPECT_EQ(GameSettings::Vibration(), c.vibration);
        EXPECT_EQ(fresh.Get("Settings.unreadable.1").has_value(), c.keptAside);
        EXPECT_EQ(fresh.Get("Settings"), std::optional<std::string>(c.stored))
            << "nothing written before the player changes it";
    }
}

}  // namespace
