// Plans the character's way through the stretch of track a player sees, the way a
// careful player thinks it through: which sideways place to hold in each unit of
// track ahead.
//
// The stretch from the character to kSight units ahead (or to the final block) is
// cut into slices kSlice long; in each slice the character holds one of kPlaces
// sideways places spread over the steering span, and between two slices it may
// move to any other place, sweeping across what lies between (walls, bodies and
// fields on the way count; a pickup counts only where the character holds its
// place). A route is scored in seconds lost:
//   - a wall costs the time its blows take with the tool in hand, and spends the
//     tool; a wall at which the fire would catch the character costs the level;
//   - a wall that takes clothing costs a set (kSetValue), or the level without one;
//   - loose bodies and fields cost the time they hold the character back;
//   - clothing pieces and completed sets are worth a little, so that a route
//     collects them, and a tool still in hand at the end is worth a little;
//   - moving sideways costs a hair, a little more the later it comes, so that of
//     two equal routes the one that moves early (in good time) wins.
// Dynamic programming over (slice, place, tool in hand) keeps, for every node, the
// cheapest route reaching it with the clothing counts it collected (routes that
// meet in a node with the same tool are told apart by cost alone). The answer is
// the place the cheapest route holds in the first slice; every plan starts afresh
// from what is seen, and ties go to the lower place, so that the same view always
// gives the same answer. Buffers are kept between plans: a plan allocates nothing
// once they have grown. A route is carried as its cost, its state and the place
// of its first slice, the one answer asked for, so that relaxing a node copies
// little.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "apps/common/LevelView.h"

namespace app {

// How hard a tool hits, as the walls feel it.
struct ToolStrength {
    int damage = 1;
    float breakTime = 0.5f;  // seconds from the final blow to the breaking
};

// The rules of the game that a route depends on.
struct RouteRules {
    float hitDelay = 0.3f;
    float runSpeed = 3.f;
    float fireSpeed = 1.75f;
    int setSize = 5;
    ToolStrength bareHand;
    // By ToolTypes value (Axe, Ram, Sledge); a tool missing from the game's table
    // hits like the bare hand.
    std::array<ToolStrength, 3> tools{};
};

// What the character carries now.
struct Carried {
    ToolStrength inHand;
    std::array<int, 4> clothing{};  // pieces by Equip value
};

class RoutePlanner {
public:
    // The sideways place to steer for now, within [0, span].
    float Plan(const LevelView& view, const RouteRules& rules, const Carried& carried, float span);

    static constexpr float kSight = 30.f;
    static constexpr float kSlice = 1.f;
    static constexpr int kSlices = 30;  // kSight / kSlice
    static constexpr int kPlaces = 11;
    static constexpr float kSetValue = 1.5f;
    static constexpr float kPieceValue = 0.1f;
    static constexpr float kBodyCost = 1.f;
    static constexpr float kFieldCostPerSlice = 0.3f;
    static constexpr float kSidewaysCost = 0.02f;  // per unit moved, in the first slice
    static constexpr float kLateness = 0.1f;       // added share of it per slice later
    static constexpr float kLost = 1000.f;
    // A tool still in hand at the end of the stretch: worth this, plus a share of
    // its damage, when it hits harder than the bare hand.
    static constexpr float kToolKeptValue = 0.2f;
    static constexpr float kToolKeptPerDamage = 0.02f;
    // A pickup counts only when the character's side runs this far into it; other
    // things count as soon as they come this close.
    static constexpr float kPickupDepth = 0.15f;
    static constexpr float kBrushMargin = 0.1f;
    // Centre distance along the track at which the fire is taken to catch the
    // character, with room to spare.
    static constexpr float kCatchDistance = 1.5f;

private:
    // Tool in hand along a route: what the character holds now, a tool picked up on
    // the way (by ToolTypes value + 1), or the bare hand once a wall spent it.
    static constexpr int kHeldNow = 0;
    static constexpr int kSpent = 4;
    static constexpr int kToolStates = 5;

    struct Node {
        float cost = 0.f;
        float held = 0.f;  // seconds stood at walls and pushed back so far
        std::array<std::int16_t, 4> clothing{};
        std::int8_t tool = kHeldNow;
        bool reached = false;
        std::int8_t first = 0;  // the place the route holds in the first slice
    };
    // A thing met on the way, with the slices in which the character meets it.
    struct Met {
        const SeenThing* thing = nullptr;
        int fromSlice = 0;
        int toSlice = 0;
        float xMin = 0.f, xMax = 0.f;  // widened by the character's reach
        float runBefore = 0.f;         // units run before meeting it
    };
    using Stage = std::array<std::array<Node, kToolStates>, kPlaces>;

    void Gather(const LevelView& view, float span);
    // What moving one unit sideways costs in slice `slice`.
    static float SidewaysRate(int slice);
    // The route goes to place `place` in slice `slice`, coming from x `from`.
    void Advance(Node& node, int slice, float from, int place, const RouteRules& rules) const;
    // Applies everything met in `slice` along a sweep from x `from` to x `to`.
    void Enter(Node& node, int slice, float from, float to, const RouteRules& rules) const;
    ToolStrength StrengthOf(int tool, const RouteRules& rules) const;
    float Score(const Node& node, const RouteRules& rules) const;

    std::vector<Met> met_;
    std::vector<std::vector<int>> bySlice_;
    int slices_ = 0;
    float placeStep_ = 0.f;
    std::array<std::array<float, kPlaces>, kPlaces> gaps_{};  // |x(b) - x(a)| by a, b
    std::optional<float> fireGap_;  // character z - fire z when the fire is behind
    ToolStrength heldNow_;
    Stage stages_[2];
};

}  // namespace app
