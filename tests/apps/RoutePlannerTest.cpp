// The autoplayer's route planning on small hand-made views of the track: the
// shipped rules (tools 5/10/20, bare hand 1, a blow every 0.3 s, sets of five) and
// the three lanes at x 0.5, 2.5 and 4.5 of a span of 5.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/RoutePlanner.h"

namespace {

using app::Carried;
using app::LevelView;
using app::RoutePlanner;
using app::RouteRules;
using app::SeenKind;
using app::SeenThing;

constexpr float kLeft = 0.5f;
constexpr float kMiddle = 2.5f;
constexpr float kRight = 4.5f;
constexpr float kSpan = 5.f;

SeenThing Box(SeenKind kind, float x, float width, float z, float depth) {
    SeenThing t;
    t.kind = kind;
    t.xMin = x - width * 0.5f;
    t.xMax = x + width * 0.5f;
    t.zMin = z - depth * 0.5f;
    t.zMax = z + depth * 0.5f;
    return t;
}

// A wall across the road, or a block in one lane.
SeenThing Wall(float x, float width, float z, int hitPoints, bool takesClothing = false) {
    SeenThing t = Box(SeenKind::Wall, x, width, z, 0.5f);
    t.hitPoints = hitPoints;
    t.takesClothing = takesClothing;
    return t;
}
SeenThing Across(float z, int hitPoints, bool takesClothing = false) {
    return Wall(kMiddle, 8.f, z, hitPoints, takesClothing);
}
SeenThing Block(float lane, float z, int hitPoints, bool takesClothing = false) {
    return Wall(lane, 2.6f, z, hitPoints, takesClothing);
}
SeenThing Tool(ToolTypes type, float lane, float z) {
    SeenThing t = Box(SeenKind::Tool, lane, 1.6f, z, 0.6f);
    t.tool = type;
    return t;
}
// Five pieces one unit apart from z on.
std::vector<SeenThing> Row(Equip slot, float lane, float z) {
    std::vector<SeenThing> row;
    for (int i = 0; i < 5; ++i) {
        SeenThing t = Box(SeenKind::Clothing, lane, 1.2f, z + static_cast<float>(i), 0.5f);
        t.slot = slot;
        row.push_back(t);
    }
    return row;
}
SeenThing Crate(float x, float z) {
    return Box(SeenKind::Body, x, 0.6f, z, 0.6f);
}

RouteRules ShippedRules() {
    RouteRules rules;
    rules.hitDelay = 0.3f;
    rules.runSpeed = 3.f;
    rules.fireSpeed = 1.75f;
    rules.setSize = 5;
    rules.bareHand = {1, 0.5f};
    rules.tools = {{{5, 0.35f}, {10, 0.5f}, {20, 0.6f}}};
    return rules;
}

// The fire starts 5.6 behind, as in a level just begun.
LevelView View(std::vector<SeenThing> things, float x = kMiddle, float z = 2.f,
               std::optional<float> fireBehind = 5.6f) {
    LevelView view;
    view.playing = true;
    view.character = {x, 1.f, z};
    view.characterRadius = 0.4f;
    if (fireBehind)
        view.fire = engine::Vec3{2.5f, 0.5f, z - *fireBehind};
    view.things = std::move(things);
    return view;
}

// Carried{} holds the bare hand and no clothing.
float Plan(const LevelView& view, const Carried& carried = {}) {
    RoutePlanner planner;
    return planner.Plan(view, ShippedRules(), carried, kSpan);
}

std::vector<SeenThing> Join(std::vector<std::vector<SeenThing>> parts) {
    std::vector<SeenThing> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// How far from a pickup's middle the character still runs well into it.
constexpr float kToolReach = 0.8f + 0.25f;
constexpr float kClothingReach = 0.6f + 0.25f;

struct Case {
    std::string what;
    std::vector<SeenThing> things;
    float from;
    // The answer must lie within `within` of `expect`.
    float expect;
    float within;
};

class RoutePlannerChoice : public testing::TestWithParam<Case> {};

TEST_P(RoutePlannerChoice, SteersWhereACarefulPlayerWould) {
    const Case& c = GetParam();
    EXPECT_NEAR(Plan(View(c.things, c.from)), c.expect, c.within) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Views, RoutePlannerChoice,
    testing::Values(Case{"through the weakest part of a row of blocks",
                         {Block(kLeft, 10.f, 40), Block(kMiddle, 10.f, 99),
                          Block(kRight, 10.f, 10)},
                         kMiddle,
                         kRight,
                         0.5f},
                    Case{"for the axe before a brick wall across the road",
                         {Tool(ToolTypes::Axe, kLeft, 7.f), Across(14.f, 20)},
                         kMiddle,
                         kLeft,
                         kToolReach},
                    Case{"for the ram rather than the axe before a concrete wall",
                         {Tool(ToolTypes::Axe, kLeft, 7.f), Tool(ToolTypes::Ram, kRight, 7.f),
                          Across(14.f, 60)},
                         kMiddle,
                         kRight,
                         kToolReach},
                    Case{"for a set of shirts before a wall that takes clothing",
                         Join({Row(Equip::shirt, kRight, 6.f), {Across(16.f, 5, true)}}), kMiddle,
                         kRight, kClothingReach},
                    Case{"nowhere when a plain wall spans the road",
                         {Across(9.f, 10)},
                         kMiddle,
                         kMiddle,
                         0.01f}),
    [](const testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });

// Round a block it would stand at for half a minute, a thief block with nothing to
// give, crates lying in its lane: either side will do, clear of them.
TEST(RoutePlannerTest, LeavesTheLaneOfWhatHoldsItBack) {
    for (const auto& things : {std::vector<SeenThing>{Block(kMiddle, 8.f, 99)},
                               std::vector<SeenThing>{Block(kMiddle, 8.f, 5, true)},
                               std::vector<SeenThing>{Crate(2.3f, 7.f), Crate(2.8f, 7.5f)}}) {
        const float x = Plan(View(things));
        for (const SeenThing& t : things)
            EXPECT_TRUE(x + 0.4f < t.xMin || x - 0.4f > t.xMax) << "steers for x " << x;
    }
}

TEST(RoutePlannerTest, ASweepAcrossAThiefBlockCountsButOneAcrossPickupsDoesNot) {
    // Shirts on the left, hats on the right, side by side, and a wall that takes a
    // set after them: one whole row makes a set, snatching pieces of both does not.
    const auto things = Join(
        {Row(Equip::shirt, kLeft, 5.f), Row(Equip::hat, kRight, 5.f), {Across(16.f, 5, true)}});
    const float first = Plan(View(things));
    ASSERT_TRUE(std::fabs(first - kLeft) < 0.6f || std::fabs(first - kRight) < 0.6f) << first;
    // Two pieces of that row later the same row is kept.
    const bool left = first < kMiddle;
    const Equip taken = left ? Equip::shirt : Equip::hat;
    std::vector<SeenThing> rest;
    for (const SeenThing& t : things) {
        const bool passed = t.kind == SeenKind::Clothing && t.zMax < 6.5f;
        if (!passed)
            rest.push_back(t);
    }
    Carried carried;
    carried.clothing[static_cast<std::size_t>(taken)] = 2;
    const float next = Plan(View(rest, first, 6.6f), carried);
    EXPECT_NEAR(next, first, 0.6f) << "changed rows halfway";

    // A thief block alongside, nothing to give, and a shirt beyond it in the far lane:
    // the block's lane is crossed only once it is passed.
    const float x =
        Plan(View({Block(kMiddle, 2.6f, 5, true), Row(Equip::shirt, kRight, 9.f)[0]}, kLeft));
    EXPECT_LT(x, 1.3f) << "crossed the thief block's lane at x " << x;
}

TEST(RoutePlannerTest, TheToolInHandDecidesWhichWallToBreak) {
    // A thief barrier over the left and middle lanes (a set to give) beside a steel
    // block in the right lane, a wood wall after them (no fire to mind). With a
    // sledgehammer the steel block takes two blows and the set is kept; with the bare
    // hand it would take forty, and the set goes to the barrier instead.
    Carried carried;
    carried.inHand = {20, 0.6f};
    carried.clothing[static_cast<std::size_t>(Equip::shirt)] = 5;
    const LevelView view =
        View({Wall(1.5f, 4.6f, 10.f, 5, true), Block(kRight, 10.f, 40), Across(18.f, 10)}, kMiddle,
             2.f, std::nullopt);
    EXPECT_GT(Plan(view, carried), 4.f);
    carried.inHand = ShippedRules().bareHand;
    EXPECT_LT(Plan(view, carried), 3.f);
}

TEST(RoutePlannerTest, TheSameViewGivesTheSameAnswer) {
    const auto things = Join({Row(Equip::shirt, kLeft, 5.f),
                              Row(Equip::hat, kRight, 5.f),
                              {Tool(ToolTypes::Axe, kMiddle, 12.f), Across(20.f, 20)}});
    RoutePlanner planner;
    const LevelView view = View(things);
    const float first = planner.Plan(view, ShippedRules(), {}, kSpan);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(planner.Plan(view, ShippedRules(), {}, kSpan), first);
}

}  // namespace
