/*
 * Checks how a level number becomes a level and how that level is put into the scene. The fixture
 * writes three small levels, a setting for each, the list that orders them, and a scene with a
 * controller and a pivot. LevelsData turns a number into a level, and LevelController then clears
 * the pivot, resets the scene's objects and builds the new level. The table test at the end is
 * separate and needs no content, only a filled LevelTable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "game/Core/Levels/LevelsData.h"
#include "game/GameFlow/LevelController.h"
#include "game/GameFlow/LevelTable.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/GameProbes.h"
#include "tests/support/TestTypes.h"

namespace {

using TELO::Core::Levels::LevelsData;
using TELO::Core::Levels::LevelsSetting;
using testing::ElementsAre;

class LevelBuildingTest : public ::testing::Test {
protected:
    LevelBuildingTest() {
        // The probe type must be known to the registry before content that names it is loaded.
        testing_support::RegisterTestTypes(content.registry);
        // Only A carries a probe, which later tells whether the old level was reached by a set-up.
        // B and C need just their names.
        content.AddFile("levels/A.json", R"({"type": "Template", "object": {"name": "A",
            "components": [{"type": "ResetProbe"}]}})");
        content.AddFile("levels/B.json", R"({"type": "Template", "object": {"name": "B"}})");
        content.AddFile("levels/C.json", R"({"type": "Template", "object": {"name": "C"}})");
        for (const char* n : {"A", "B", "C"}) {
            content.AddFile(std::string("levels/") + n + ".setting.json",
                            std::string(R"({"type": "LevelsSetting", "_levelPrefab": "levels/)") +
                                n + R"(.json"})");
        }
        content.AddFile("settings/Levels.json", R"({"type": "LevelsData", "_levels": [
            "levels/A.setting.json", "levels/B.setting.json", "levels/C.setting.json"]})");
        // Keeper stands outside the pivot, so it survives every set-up and counts all of them.
        content.AddFile("s.json", R"({"type": "Scene", "objects": [
            {"name": "Keeper", "components": [{"type": "ResetProbe"}]},
            {"name": "Level", "components": [{"type": "LevelController", "_levelPivot": "Level/Pivot"}],
             "children": [{"name": "Pivot"}]}]})");
    }
    LevelsData& Levels() {
        return *content.Loader().Load<LevelsData>("settings/Levels.json", content.errors);
    }

    testing_support::ContentFixture content;
    testing_support::World world;
    engine::ScopedLogCapture log;
};

TEST_F(LevelBuildingTest, NumbersInsideTheListAreInOrderAndNumbersPastItDrawAnyLevelEachCall) {
    EXPECT_EQ(Levels().GetLevel(0)->Name(), "A");
    EXPECT_EQ(Levels().GetLevel(2)->Name(), "C");
    // A fixed seed makes the draws repeatable, so the test can't fail by chance.
    engine::Random::SetSeed(5);
    std::set<std::string> drawn;
    // The numbers run from 3 to 6, all past the last index 2. Sixty draws are enough for each of
    // the three levels to turn up, and none is ruled out for being a particular number.
    for (int i = 0; i < 60; ++i)
        drawn.insert(Levels().GetLevel(3 + i % 4)->Name());
    EXPECT_EQ(drawn, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(LevelBuildingTest, ADamagedNegativeNumberPlaysTheFirstLevelAndAnEmptyListBuildsNothing) {
    EXPECT_EQ(Levels().GetLevel(-4)->Name(), "A");
    EXPECT_TRUE(log.sink.Contains(
        "[error] level number -4 is negative: level 0 is played (context: Levels)"));
    content.AddFile("settings/Empty.json", R"({"type": "LevelsData", "_levels": []})");
    engine::ContentErrors errors;
    // A list that fails its check is still returned along with the error, so callers can hold an
    // empty one and must expect GetLevel to give null.
    auto* empty = content.Loader().Load<LevelsData>("settings/Empty.json", errors);
    ASSERT_EQ(errors.Size(), 1u);
    EXPECT_EQ(errors.All()[0].Format(),
              "settings/Empty.json: field '_levels': the level list needs at least one level");
    EXPECT_EQ(empty->GetLevel(0), nullptr);
    EXPECT_TRUE(log.sink.Contains(
        "[error] the level list is empty: no level can be built (context: Empty)"));
}

TEST_F(LevelBuildingTest, SetUpClearsResetsAndBuildsWithTheOldLevelStillThereUntilTheFrameEnds) {
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    auto& controller = *world.scene.FindObject("Level")->GetComponent<LevelController>();
    engine::SceneObject& pivot = *world.scene.FindObject("Level/Pivot");
    // The order shows in the counters below: Keeper is reset, but the new level's probe stays at 0
    // because it is built after the reset. Building first would reset a level that is already
    // fresh.
    controller.SetUpLevel(Levels().GetLevel(0));
    EXPECT_EQ(log.sink.Lines(),
              (std::vector<std::string>{"[info] Lvl cleared", "[info] Lvl objects reset",
                                        "[info] Lvl built", "[info] Lvl Setup finished"}))
        << "an empty pivot clears nothing and still logs";
    auto* keeper = world.scene.FindObject("Keeper")->GetComponent<testing_support::ResetProbe>();
    auto* first = pivot.Child(0)->GetComponent<testing_support::ResetProbe>();
    EXPECT_EQ(keeper->resets, 1);
    EXPECT_EQ(first->resets, 0) << "the new level is built after the queries";
    world.Frames(1);

    // The old level is only marked for removal here and leaves when the frame ends. Until then the
    // pivot has two children with the old one first, so code that runs in the same frame can't
    // take child 0 for the new level.
    controller.SetUpLevel(Levels().GetLevel(1));
    ASSERT_EQ(pivot.ChildCount(), 2u);
    EXPECT_EQ(pivot.Child(0)->Name(), "A");
    EXPECT_EQ(pivot.Child(1)->Name(), "B");
    // This pointer is good only until the next frame, which destroys level A and its probe.
    EXPECT_EQ(first->resets, 1) << "the old level is still in the scene during the set-up";
    EXPECT_EQ(first->clears, 1);
    EXPECT_EQ(keeper->resets, 2);
    world.Frames(1);
    ASSERT_EQ(pivot.ChildCount(), 1u);
    EXPECT_EQ(pivot.Child(0)->Name(), "B");
}

TEST(LevelTableTest, TheWalkStartsAtTheCategoryNumberAndStopsAtTheFirstMatch) {
    struct Case {
        std::vector<Temp> types;
        bool sort;
        Temp asked;
        int expected;  // index of the entry returned, -1 for none
    };
    const Temp n = Temp::None;
    const Temp s = Temp::Something;
    // The walk begins at the category's number, or at the last entry if the table is shorter, and
    // goes down to 0. Asking {n, n} for s starts at 1, passes both entries and finds nothing.
    // Entries above the start are not looked at, which is why {s, n} misses n until the table is
    // sorted.
    for (const Case& c : std::vector<Case>{
             {{n, s}, false, n, 0},
             {{n, s}, false, s, 1},
             {{s}, false, s, 0},  // the number is past the end: the last entry matches
             {{s}, false, n, -1},
             {{s, n}, false, n, -1},  // looks at index 0, walks down to 0 only
             {{s, n}, true, n, 0},    // sorted, the same request finds it
             {{n, n}, false, s, -1},
             {{}, false, n, -1},
         }) {
        // A capture for each case keeps an earlier case's error from counting as this one's.
        engine::ScopedLogCapture log;
        LevelTable table;
        for (Temp t : c.types)
            table._level.push_back({t, nullptr});
        if (c.sort)
            table.SortByLevelType();
        const LevelTable::Level* found = table.GetLevel(c.asked);
        // The result points into the table's own vector, so subtracting its start gives the index.
        // After a sort that index refers to the new order: {s, n} becomes {n, s} and n is found at
        // 0.
        const int index = found == nullptr ? -1 : static_cast<int>(found - table._level.data());
        EXPECT_EQ(index, c.expected);
        EXPECT_EQ(log.sink.Contains("[error] No such categorie"), c.expected < 0);
    }
}

}  // namespace
