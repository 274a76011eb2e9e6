// The game's class-wide events can be heard by content through EventListener.
#include <functional>

#include <gtest/gtest.h>

#include "game/GameFlow/GameManager.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using TELO::PlayerStats::PlayerStatistics;

// A listener of the event whose response says the event's name.
std::string ListenerScene(const std::string& event) {
    // P holds the probe that writes to the journal and Ear listens. With GameManager.WinEvent as
    // the event, raising it must journal p.Say(GameManager.WinEvent).
    return R"({"type": "Scene", "objects": [
        {"name": "P", "components": [{"type": "CallProbe", "label": "p"}]},
        {"name": "Ear", "components": [{"type": "EventListener", "event": ")" +
           event + R"(", "response": [{"target": "P", "type": "CallProbe", "operation": "Say",
                                      "argument": ")" +
           event + R"("}]}]}]})";
}

TEST(GameEventsTest, EveryClassWideEventOfTheGameCanBeHeardByName) {
    struct Case {
        const char* name;
        // The events take different arguments, so each is wrapped in a call without any and one
        // loop can raise them all.
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"GameManager.LevelStarted", [] { GameManager::LevelStarted.Raise(3); }},
        {"GameManager.LevelFinished", [] { GameManager::LevelFinished.Raise(true, 3, 1); }},
        {"GameManager.WinEvent", [] { GameManager::WinEvent.Raise(false); }},
        {"PlayerStatistics.KeyUpdated", [] { PlayerStatistics::KeyUpdated.Raise(2); }},
        {"PlayerStatistics.MoneyUpdated",
         [] {
             PlayerStatistics::MoneyUpdated.Raise(5, engine::Vec3{1.f, 2.f, 3.f});
         }},
    };
    for (const Case& c : cases) {
        // A fresh fixture and world for each case keep the previous case's listener out of the
        // scene.
        testing_support::ContentFixture content;
        testing_support::World world;
        content.AddFile("s.json", ListenerScene(c.name));
        ASSERT_TRUE(content.LoadScene(world.scene, "s.json")) << c.name;
        // The journal is shared by all cases. Clearing it after the load leaves only what the
        // raise itself causes.
        testing_support::Journal().clear();
        c.raise();
        // Comparing the whole journal also fails when the response runs twice or another listener
        // answers.
        EXPECT_EQ(testing_support::Journal(),
                  std::vector<std::string>{"p.Say(" + std::string(c.name) + ")"});
    }
}

}  // namespace
