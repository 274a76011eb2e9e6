/*
 * Looks a limited distance ahead of a running character and returns the sideways position to head
 * for next. Gather sorts what lies ahead into slices of depth, and Plan then works through those
 * slices, keeping the cheapest route found for each pairing of sideways place and tool state.
 * Advance prices one sideways move and lets Enter apply whatever the sweep meets, while Score
 * weighs the finished routes. Plan must call Gather and set heldNow_ before the other steps, since
 * they read the slices, spacing, fire gap and held tool left in the members.
 */
#include "apps/common/RoutePlanner.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// The order in which a wall that takes clothing looks for a complete set.
constexpr Equip kTakeOrder[] = {Equip::hat, Equip::pants, Equip::shirt, Equip::shoes};

// Pickups follow three rules of their own: one slice instead of a range, a narrower reach, and no
// effect from merely being swept across.
bool Wanted(SeenKind kind) {
    return kind == SeenKind::Tool || kind == SeenKind::Clothing;
}

}  // namespace

void RoutePlanner::Gather(const LevelView& view, float span) {
    const float z = view.character.z;
    const float r = view.characterRadius;
    float end = z + kSight;
    for (const SeenThing& t : view.things) {
        // A final block whose near side is still ahead shortens the horizon, so nothing beyond
        // that point is planned for.
        if (t.kind == SeenKind::FinalBlock && t.zMin - r > z)
            end = std::min(end, t.zMin - r);
    }
    // At least one slice is kept even when the horizon is at the character's feet, because Plan
    // reads its answer from a filled stage.
    slices_ = std::clamp(static_cast<int>(std::ceil((end - z) / kSlice)), 1, kSlices);
    placeStep_ = span / static_cast<float>(kPlaces - 1);
    // The same expression as the move length in Advance, so Plan's short cut for empty slices
    // prices a move as Advance would.
    for (int a = 0; a < kPlaces; ++a) {
        for (int b = 0; b < kPlaces; ++b) {
            gaps_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
                std::fabs(static_cast<float>(b) * placeStep_ - static_cast<float>(a) * placeStep_);
        }
    }
    // Without a fire behind the character the gap stays empty, and Enter skips its check for being
    // caught at walls.
    fireGap_.reset();
    if (view.fire && view.fire->z < z)
        fireGap_ = z - view.fire->z;

    met_.clear();
    for (const SeenThing& t : view.things) {
        if (t.kind == SeenKind::FinalBlock || t.zMax + r < z)
            continue;
        // A wall that shows no hit points is broken (or not set up yet).
        if (t.kind == SeenKind::Wall && t.hitPoints <= 0)
            continue;
        Met m;
        // Points into view.things, so met_ is usable only while that view lives; each Plan call
        // rebuilds it.
        m.thing = &t;
        if (Wanted(t.kind)) {
            // Taken in the slice in which the character passes its middle.
            const int slice = static_cast<int>(std::floor(((t.zMin + t.zMax) * 0.5f - z) / kSlice));
            // The floor matters here: a middle half a slice behind gives -1 and is dropped, where
            // a plain cast would give 0 and count it as still ahead.
            if (slice < 0)
                continue;
            m.fromSlice = m.toSlice = slice;
        } else {
            m.fromSlice = std::max(0, static_cast<int>(std::floor((t.zMin - r - z) / kSlice)));
            m.toSlice = static_cast<int>(std::floor((t.zMax + r - z) / kSlice));
        }
        if (m.fromSlice >= slices_)
            continue;
        // Clamped only after things starting beyond the horizon are dropped, which keeps both ends
        // valid as indices into bySlice_.
        m.toSlice = std::min(slices_ - 1, m.toSlice);
        const float reach = Wanted(t.kind) ? r - kPickupDepth : r + kBrushMargin;
        m.xMin = t.xMin - reach;
        m.xMax = t.xMax + reach;
        m.runBefore = std::max(0.f, t.zMin - r - z);
        met_.push_back(m);
    }
    // In the order the character meets them; the order is total, so that every
    // standard library plans alike.
    std::sort(met_.begin(), met_.end(), [](const Met& a, const Met& b) {
        const SeenThing& p = *a.thing;
        const SeenThing& q = *b.thing;
        if (p.zMin != q.zMin)
            return p.zMin < q.zMin;
        if (p.xMin != q.xMin)
            return p.xMin < q.xMin;
        return static_cast<int>(p.kind) < static_cast<int>(q.kind);
    });
    if (bySlice_.size() < static_cast<std::size_t>(slices_))
        bySlice_.resize(static_cast<std::size_t>(slices_));
    // The table never shrinks, so lists beyond the current slice count are emptied too.
    for (auto& list : bySlice_)
        list.clear();
    // Indices go in ascending order, so each list keeps the sorted order of met_. Enter depends on
    // it: a tool lying before a wall in the same slice is in hand when the wall is reached.
    for (std::size_t i = 0; i < met_.size(); ++i) {
        for (int k = met_[i].fromSlice; k <= met_[i].toSlice; ++k)
            bySlice_[static_cast<std::size_t>(k)].push_back(static_cast<int>(i));
    }
}

// Apart from the two special values, `tool` is an enumerator plus one, as Enter stores it, hence
// the minus one.
ToolStrength RoutePlanner::StrengthOf(int tool, const RouteRules& rules) const {
    if (tool == kHeldNow)
        return heldNow_;
    if (tool == kSpent)
        return rules.bareHand;
    return rules.tools[static_cast<std::size_t>(tool - 1)];
}

void RoutePlanner::Enter(Node& node, int slice, float from, float to,
                         const RouteRules& rules) const {
    for (const int index : bySlice_[static_cast<std::size_t>(slice)]) {
        const Met& m = met_[static_cast<std::size_t>(index)];
        const SeenThing& t = *m.thing;
        // Whatever lies across the sweep is in the way; a pickup is taken only where
        // the character holds its place.
        const float lo = Wanted(t.kind) ? to : std::min(from, to);
        const float hi = Wanted(t.kind) ? to : std::max(from, to);
        // Touching an edge exactly counts as meeting the thing.
        if (hi < m.xMin || lo > m.xMax)
            continue;
        // Met once: a thing that spans several slices acts where the route first
        // touches it (fields act in every slice).
        if (t.kind != SeenKind::Field && slice > m.fromSlice && from >= m.xMin && from <= m.xMax)
            continue;
        switch (t.kind) {
            case SeenKind::Field:
                node.cost += kFieldCostPerSlice;
                // `held` gathers delay apart from cost, because the fire gains during delays but
                // not through sideways moves or lost clothing.
                node.held += kFieldCostPerSlice;
                break;
            case SeenKind::Body:
                node.cost += kBodyCost;
                node.held += kBodyCost;
                break;
            case SeenKind::Tool:
                node.tool = static_cast<std::int8_t>(static_cast<int>(t.tool) + 1);
                break;
            case SeenKind::Clothing: {
                const int count = ++node.clothing[static_cast<std::size_t>(t.slot)];
                node.cost -= kPieceValue;
                // Pieces already carried count as well: with a set size of 3, the third and the
                // sixth piece of a slot each earn the bonus.
                if (rules.setSize > 0 && count % rules.setSize == 0)
                    node.cost -= kSetValue;
                break;
            }
            case SeenKind::Wall: {
                if (t.takesClothing) {
                    bool paid = false;
                    // The first slot in the order with a full set pays, and only one set goes: 7
                    // pieces with a set size of 3 leave 4. Paying costs the set's bonus; having no
                    // set costs kLost, but the route stays in the running so that there is still
                    // an answer.
                    for (const Equip slot : kTakeOrder) {
                        auto& count = node.clothing[static_cast<std::size_t>(slot)];
                        if (count >= rules.setSize) {
                            count = static_cast<std::int16_t>(count - rules.setSize);
                            paid = true;
                            break;
                        }
                    }
                    node.cost += paid ? kSetValue : kLost;
                }
                const ToolStrength tool = StrengthOf(node.tool, rules);
                const int damage = std::max(tool.damage, 1);
                // Rounds up: 10 hit points at 3 damage take (10 + 2) / 3 = 4 blows. The minimum
                // damage of 1 prevents a division by zero.
                const int blows = (t.hitPoints + damage - 1) / damage;
                const float hold = static_cast<float>(blows) * rules.hitDelay + tool.breakTime;
                if (fireGap_) {
                    // The fire's distance once this wall is broken: the run up to it changes the
                    // gap by the speed difference, and all time held lets the fire close in. With
                    // a gap of 5, speeds 4 and 2, a run of 8 and 3 seconds held, it is 5 + 4 - 6 =
                    // 3.
                    const float gap = *fireGap_ +
                                      (rules.runSpeed - rules.fireSpeed) * m.runBefore /
                                          std::max(rules.runSpeed, 0.01f) -
                                      rules.fireSpeed * (node.held + hold);
                    if (gap < kCatchDistance)
                        node.cost += kLost;
                }
                node.cost += hold;
                node.held += hold;
                // Breaking a wall uses up the tool, so the next wall is priced with the bare hand
                // unless another tool is picked up between.
                node.tool = kSpent;
                break;
            }
            case SeenKind::FinalBlock:
                break;
        }
    }
}

float RoutePlanner::SidewaysRate(int slice) {
    return kSidewaysCost * (1.f + kLateness * static_cast<float>(slice));
}

void RoutePlanner::Advance(Node& node, int slice, float from, int place,
                           const RouteRules& rules) const {
    const float x = static_cast<float>(place) * placeStep_;
    node.cost += SidewaysRate(slice) * std::fabs(x - from);
    // Only the first slice sets this; later slices carry it along, which is how the winning route
    // still knows its opening move.
    if (slice == 0)
        node.first = static_cast<std::int8_t>(place);
    Enter(node, slice, from, x, rules);
}

// A tool stronger than the bare hand lowers the final score, so using one up has a price even when
// no further wall is in sight.
float RoutePlanner::Score(const Node& node, const RouteRules& rules) const {
    const ToolStrength tool = StrengthOf(node.tool, rules);
    const float keep = tool.damage > rules.bareHand.damage
                           ? kToolKeptValue + kToolKeptPerDamage * static_cast<float>(tool.damage)
                           : 0.f;
    return node.cost - keep;
}

float RoutePlanner::Plan(const LevelView& view, const RouteRules& rules, const Carried& carried,
                         float span) {
    Gather(view, span);
    heldNow_ = carried.inHand;
    auto clear = [](Stage& stage) {
        for (auto& place : stage) {
            for (Node& n : place)
                n.reached = false;
        }
    };
    // Copied field by field: a route was just changed field by field, and reading
    // it back in wider pieces than it was written stalls.
    auto relax = [](Stage& stage, int place, const Node& n) {
        Node& slot = stage[static_cast<std::size_t>(place)][static_cast<std::size_t>(n.tool)];
        // On equal cost the earlier route stays, so the result follows the fixed loop order.
        // Clothing and held time are not part of the key; they come along with the cheaper route.
        if (slot.reached && !(n.cost < slot.cost))
            return;
        slot.cost = n.cost;
        slot.held = n.held;
        slot.clothing = n.clothing;
        slot.tool = n.tool;
        slot.reached = true;
        slot.first = n.first;
    };

    Node origin;
    origin.reached = true;
    for (std::size_t s = 0; s < 4; ++s)
        origin.clothing[s] = static_cast<std::int16_t>(carried.clothing[s]);
    const float here = std::clamp(view.character.x, 0.f, span);
    clear(stages_[0]);
    for (int b = 0; b < kPlaces; ++b) {
        Node n = origin;
        Advance(n, 0, here, b, rules);
        relax(stages_[0], b, n);
    }
    for (int k = 1; k < slices_; ++k) {
        const Stage& prev = stages_[(k - 1) % 2];
        Stage& cur = stages_[k % 2];
        // The two stages take turns, so this one still holds routes from two slices back. Clearing
        // `reached` is enough, as the other fields are read only when it is set.
        clear(cur);
        // In a slice where nothing is met a move costs only its sideways part, so
        // a route is copied only where it is the cheapest so far.
        if (bySlice_[static_cast<std::size_t>(k)].empty()) {
            const float rate = SidewaysRate(k);
            for (int a = 0; a < kPlaces; ++a) {
                const auto& gaps = gaps_[static_cast<std::size_t>(a)];
                for (const Node& from : prev[static_cast<std::size_t>(a)]) {
                    if (!from.reached)
                        continue;
                    for (int b = 0; b < kPlaces; ++b) {
                        const float cost = from.cost + rate * gaps[static_cast<std::size_t>(b)];
                        Node& slot =
                            cur[static_cast<std::size_t>(b)][static_cast<std::size_t>(from.tool)];
                        if (!slot.reached || cost < slot.cost) {
                            // The tool cannot change in an empty slice, so the route keeps its
                            // tool index, and copying the whole node brings its first move along.
                            slot = from;
                            slot.cost = cost;
                        }
                    }
                }
            }
            continue;
        }
        for (int a = 0; a < kPlaces; ++a) {
            for (const Node& from : prev[static_cast<std::size_t>(a)]) {
                if (!from.reached)
                    continue;
                for (int b = 0; b < kPlaces; ++b) {
                    Node n = from;
                    Advance(n, k, static_cast<float>(a) * placeStep_, b, rules);
                    relax(cur, b, n);
                }
            }
        }
    }
    // Never stays null: the first slice reaches every place, and each later slice reaches every
    // place from those.
    const Node* best = nullptr;
    for (const auto& place : stages_[(slices_ - 1) % 2]) {
        for (const Node& n : place) {
            if (n.reached && (best == nullptr || Score(n, rules) < Score(*best, rules)))
                best = &n;
        }
    }
    return static_cast<float>(best->first) * placeStep_;
}

}  // namespace app
