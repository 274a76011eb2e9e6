// The vibration console where there is no Java bridge (the web build, a desktop
// without a Java class path): the shipped game starts without it, and opened it
// reports a device without support while every operation does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/JavaBridge.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/GameWorld.h"

namespace {

// The shipped scene under another name (the test fixtures replace Main.scene.json).
std::string ShippedScene() {
    std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/scenes/Main.scene.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(VibratorConsoleWithoutJavaTest, TheShippedSceneHoldsTheConsoleClosedUntilItIsOpened) {
    ASSERT_EQ(engine::JavaBridge::Current(), nullptr);
    testing_support::GameWorld world;
    world.Put("scenes/Shipped.scene.json", ShippedScene());
    ASSERT_TRUE(world.Start("scenes/Shipped.scene.json"));
    world.Frames(2);
    for (const std::string& line : world.log.sink.Lines())
        EXPECT_EQ(line.find("[Vibrator]"), std::string::npos) << line;
    engine::SceneObject& console = world.Object("VibratorConsole");
    EXPECT_FALSE(console.ActiveSelf());

    console.SetActive(true);
    world.Frames(1);
    EXPECT_EQ(world.Get<engine::TextLabel>("VibratorConsole/Report").Text(),
              "[DEVICE] Type: Unknown\n[DEVICE] Model: unknown\n[DEVICE] Name: unknown"
              "\n[Vibrator] HasVibrator: False\n[Vibrator] HasAmplitudeControl: False"
              "\n[Vibrator] IsVibrationEffectsSupported: False"
              "\n[Vibrator] IsPredefinedEffectsSupported: False"
              "\n[Vibrator] IsCompositionsSupported: False"
              "\n[Vibrator] Effects support:\n\tNONE"
              "\n[Vibrator] Primitives support:\n\tNONE");
    EXPECT_EQ(world.log.sink.Count("[error] [Vibrator] No vibrator object: there is no Java bridge "
                                   "on this platform (context: VibratorConsole)"),
              1u);
    EXPECT_EQ(world.log.sink.Count("[warning] [Vibrator] No vibrator object: HasAmplitudeControl "
                                   "and the other vibrator operations do nothing (context: "
                                   "VibratorConsole)"),
              1u);

    // Play, cancel and the test buttons do nothing and say nothing more; the
    // parse rules and the refused play do not need the plug-in.
    auto vibratorLines = [&] {
        const auto lines = world.log.sink.Lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("[Vibrator]") != std::string::npos;
        });
    };
    const auto logged = vibratorLines();
    auto tap = [&](const char* control) {
        world.Tap(world.Get<engine::RectTransform>(std::string("VibratorConsole/") + control)
                      .ScreenRect()
                      .Center());
    };
    for (const char* control : {"Play", "Cancel", "OneShot", "Effect", "Composition"})
        tap(control);
    EXPECT_EQ(vibratorLines(), logged);
    auto& timings = world.Get<engine::InputField>("VibratorConsole/Timings");
    EXPECT_TRUE(timings.EndEdit("10;20"));
    tap("Play");
    const std::string report = world.Get<engine::TextLabel>("VibratorConsole/Report").Text();
    const std::string tail =
        "\n[ERROR] Can't parse 10;20\n[ERROR] Can't play having 1 parse errors";
    EXPECT_EQ(report.substr(report.size() - tail.size()), tail);
}

// A tester (or a script) who types bad timings again and again: the report keeps
// the device lines and the last error lines, says how many went before them,
// and stays in its panel, whose text is clipped to it; the field holds at most
// its limit, whatever is typed or handed to it.
TEST(VibratorConsoleWithoutJavaTest, ThousandsOfBadPiecesKeepTheReportShortAndInItsPanel) {
    testing_support::GameWorld world;
    world.Put("scenes/Shipped.scene.json", ShippedScene());
    ASSERT_TRUE(world.Start("scenes/Shipped.scene.json"));
    world.Object("VibratorConsole").SetActive(true);
    world.Frames(1);
    auto& report = world.Get<engine::TextLabel>("VibratorConsole/Report");
    const std::string device = report.Text();
    auto& timings = world.Get<engine::InputField>("VibratorConsole/Timings");

    ASSERT_TRUE(timings.EndEdit(std::string(5000, ',')));
    EXPECT_EQ(timings.Text(), std::string(120, ',')) << "the field's limit";
    for (int edit = 0; edit < 20; ++edit)
        ASSERT_TRUE(timings.EndEdit("x" + std::to_string(edit) + ",y" + std::to_string(edit)));
    const std::size_t lines = 121 + 20 * 2;
    const std::string hidden =
        "\n[...] " + std::to_string(lines - 14) + " earlier error lines are not shown";
    std::string shown = device + hidden;
    for (int edit = 13; edit < 20; ++edit) {
        shown += "\n[ERROR] Can't parse x" + std::to_string(edit);
        shown += "\n[ERROR] Can't parse y" + std::to_string(edit);
    }
    EXPECT_EQ(report.Text(), shown);

    EXPECT_EQ(report.Overflow(), engine::TextOverflow::Clip);
    const engine::Rect panel =
        world.Get<engine::RectTransform>("VibratorConsole/Report").ScreenRect();
    for (const char* below : {"TimingsCaption", "Timings", "Play", "Cancel"}) {
        const engine::Rect control =
            world.Get<engine::RectTransform>(std::string("VibratorConsole/") + below).ScreenRect();
        EXPECT_LE(control.y + control.height, panel.y) << below << " lies below the report";
    }
}

}  // namespace
