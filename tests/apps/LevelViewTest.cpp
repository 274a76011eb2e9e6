// What the autoplayer sees of a level: a look at the stretch around the character
// through the level's index is the look at the whole level, cut to that stretch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/common/Autoplayer.h"
#include "apps/common/GameSession.h"
#include "apps/common/LevelView.h"
#include "apps/common/TrackWindow.h"
#include "engine/scene/SceneObject.h"
#include "game/Gameplay/PickAbleIngredient.h"

namespace {

struct Span {
    float start;
    float end;
};

TEST(TrackWindowTest, TheRangeHoldsEveryEntryThatMayReachTheStretchAsItMovesOnAndBack) {
    // Sorted by start; the longest is 5 long.
    const std::vector<Span> list = {{0, 1}, {2, 7}, {3, 4}, {6, 6.5f}, {9, 10}, {12, 13}};
    const float longest = 5.f;
    auto start = [](const Span& s) { return s.start; };
    struct Case {
        float from, to;
    };
    // On along the track, a jump back to the start, and on again.
    const Case cases[] = {{0, 1}, {4, 5}, {6.6f, 8}, {11, 20}, {30, 40}, {-5, -1}, {3, 3}, {5, 9}};
    app::TrackWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        const auto [first, last] = window.Range(list, start, c.from, c.to, longest);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const bool inRange = i >= first && i < last;
            if (list[i].end >= c.from && list[i].start <= c.to) {
                EXPECT_TRUE(inRange) << "entry " << i << " reaches the stretch";
            }
            if (inRange) {
                EXPECT_GE(list[i].start, c.from - longest) << "entry " << i << " cannot reach it";
                EXPECT_LE(list[i].start, c.to) << "entry " << i << " starts after it";
            }
        }
    }
}

bool Same(const app::SeenThing& a, const app::SeenThing& b) {
    return a.kind == b.kind && a.xMin == b.xMin && a.xMax == b.xMax && a.zMin == b.zMin &&
           a.zMax == b.zMax && a.hitPoints == b.hitPoints && a.takesClothing == b.takesClothing &&
           a.tool == b.tool && a.slot == b.slot && a.object == b.object;
}

// The autoplayer plays a level with walls of every kind, pickups, fields with
// their crates and barrels and a bonus item; while it does, looks through an
// index kept over the whole run see what the whole level shows in the stretch.
TEST(LevelIndexTest, ALookAroundTheCharacterIsTheWholeLevelsLookCutToTheStretch) {
    app::GameSession session;
    app::SessionOptions options;
    options.contentDir = RUNNER_CONTENT_DIR;
    options.startLevel = 15;
    std::vector<std::string> errors;
    ASSERT_TRUE(session.Start(options, errors)) << errors.front();
    app::Autoplayer player(1);
    app::LevelIndex index;
    const float behind = 2.f;
    const float ahead = 12.f;
    int looks = 0;
    int cut = 0;
    int bodies = 0;
    const float dt = 1.f / 60.f;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        player.QueueInput(session.GetRuntime().Now() + dt, dt);
        session.Frame(dt);
        if (frame % 20 != 0)
            continue;
        const app::LevelView whole = app::LookAtLevel();
        const app::LevelView near = index.LookAround(behind, ahead);
        ASSERT_EQ(near.playing, whole.playing);
        if (!whole.playing)
            continue;
        std::vector<app::SeenThing> expected;
        for (const app::SeenThing& t : whole.things) {
            if (t.zMax >= whole.character.z - behind && t.zMin <= whole.character.z + ahead)
                expected.push_back(t);
            bodies += t.kind == app::SeenKind::Body ? 1 : 0;
        }
        // Loose bodies come wherever they are; the rest only in the stretch.
        std::vector<app::SeenThing> seen;
        for (const app::SeenThing& t : near.things) {
            if (t.kind != app::SeenKind::Body ||
                (t.zMax >= whole.character.z - behind && t.zMin <= whole.character.z + ahead))
                seen.push_back(t);
        }
        ASSERT_EQ(seen.size(), expected.size()) << "at " << session.GetRuntime().Now();
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(Same(seen[i], expected[i])) << "thing " << i;
        ++looks;
        cut += expected.size() < whole.things.size() ? 1 : 0;

        std::vector<PickAbleIngredient*> items;
        app::CurrentLevel()->GetComponentsInChildren(items, true);
        const auto& listed = index.BonusItems();
        ASSERT_EQ(listed.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(listed[i].Get(), items[i]);
    }
    EXPECT_GT(looks, 50);
    EXPECT_GT(cut, looks / 2) << "the stretch leaves most of the level out";
    EXPECT_GT(bodies, 0);
}

}  // namespace
