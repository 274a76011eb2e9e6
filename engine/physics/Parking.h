// Objects out of every moving body's reach wait outside the lists Bullet's step
// walks over every object, so its per-step loops (bounding boxes, islands,
// kinematic states, bodies' motion and sleep) see only the stretch of the level
// where something can happen (engine-internal). A parked object stays in the
// broadphase with its box and pairs (DynamicsWorld.h), so queries, sweeps and
// the pair search find it as before and a step gives the same result, to the
// bit, as with every object in the lists.
//
// What can park: a static collider's object (solid or trigger, attached to no
// body) and a kinematic body with its triggers, each a Residence: they join and
// leave the lists as one. Dynamic bodies never park.
//
// Reach: each step (before Bullet's), every anchor reaches a box around its
// own: kReachPad plus the way it covers in kLeadSeconds at its speed, but at
// least at kWrittenSpeed (bodies that game code moves, as the character, carry
// no speed of their own in Bullet; the game moves none faster than 3 units a
// second). Anchors are the awake dynamic bodies and the static and kinematic
// objects that moved since the last step. A parked residence inside an anchor's
// reach joins the lists then, before Bullet looks for pairs: a body covers its
// speed times the step in a step, far less than its reach, and any placement by
// game code is swept and leaves the body's box where the pass looks. So
// whatever a body can touch in a step is in the lists. A sleeping body moves
// only once woken: by game code (it is an anchor at the next pass) or by a
// contact in a step, after which it is an anchor too before the next search for
// pairs. A residence leaves the lists once it is asleep, has been through a
// step since it joined, has no broadphase pair (it touches nothing, not even a
// sleeping body or a trigger, and nothing lies within contact margin of it: no
// pair of its reaches the solver while it is parked) and lies beyond every
// anchor's reach by kLeaveMargin more. Residences are looked at a few a step
// (kChecksPerStep, in turn), and every newcomer after its first step. The search
// for parked residences in reach covers each reach grown by kSearchSlack; as no
// residence parks inside what a search covered without calling for a new one, a
// step whose reaches all lie within the last search's boxes needs none.
//
// The window along a track thus runs from kLeaveMargin plus the reach behind
// the fire (an anchor while it moves) to the reach ahead of the character:
// about 6.5 units ahead of a body at the game's speeds, and 10 behind. No
// query bounds it: queries see the parked objects in the broadphase.
//
// Data: the residences in the lists, in two lists (each knows its place); the
// parked ones are found through the broadphase. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

namespace engine {

struct ColliderProxy;
struct BodyProxy;

inline constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);

struct Residence {
    ColliderProxy* collider = nullptr;  // a static collider's standalone object
    BodyProxy* body = nullptr;          // or a kinematic body
    bool parked = false;                // out of the step's lists
    std::size_t listed = kUnlisted;     // its place in its list while in the world
    bool newcomer = false;              // listed among the newcomers, not the residents
    std::uint64_t arrived = 0;          // the step count when it last entered the world
    std::uint64_t pinned = 0;           // the last step count at which it had a pair
    bool registered = false;            // counted among the world's residences
};

struct ReachBox {
    btVector3 min;
    btVector3 max;
};

class Parking {
public:
    static constexpr float kReachPad = 1.5f;
    static constexpr float kLeadSeconds = 0.5f;
    static constexpr float kWrittenSpeed = 10.f;
    static constexpr float kLeaveMargin = 3.5f;
    // The search for parked objects to join covers each reach grown by this, and
    // is made again only once a reach leaves what it covered.
    static constexpr float kSearchSlack = 1.f;
    static constexpr std::size_t kChecksPerStep = 8;

    Parking() = default;
    Parking(const Parking&) = delete;
    Parking& operator=(const Parking&) = delete;

    // A new residence entered the world; it is listed and may park after its
    // first step. The lists keep room for every residence there is, so that
    // joins and parks in play allocate nothing (room is made as residences come,
    // when levels load).
    void Registered(Residence& residence);
    // A parked residence is back in the step's lists.
    void Arrived(Residence& residence);
    // It leaves the world's care for good (removed, or no longer parkable).
    void Forget(Residence& residence);
    // How many residences there are, parked or not.
    std::size_t Count() const { return count_; }
    // Out of the step's lists (the caller takes its objects out).
    void Park(Residence& residence);

    std::uint64_t Step() const { return step_; }
    void NextStep() { ++step_; }

    // The residences in the lists to look at this step: every newcomer that has
    // been through a step, then the next kChecksPerStep in turn.
    void DueForCheck(std::vector<Residence*>& out);

    // Reach boxes of anchors, merged where they overlap (few boxes for a crowd
    // of bodies in one place).
    static void AddReach(std::vector<ReachBox>& boxes, const ReachBox& box);
    static bool Overlaps(const ReachBox& a, const ReachBox& b);

private:
    void List(Residence& residence, bool newcomer);
    void Unlist(Residence& residence);

    std::vector<Residence*> residents_;
    std::vector<Residence*> newcomers_;  // in the world, not yet looked at
    std::size_t cursor_ = 0;
    std::size_t count_ = 0;
    std::uint64_t step_ = 1;
};

}  // namespace engine
