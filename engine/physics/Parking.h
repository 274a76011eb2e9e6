// Objects out of every moving body's reach wait outside Bullet's world, so its
// per-step loops (bodies, objects, islands, the broadphase's upkeep) see only
// the stretch of the level where something can happen (engine-internal).
//
// What can park: a static collider's object (solid or trigger, attached to no
// body) and a kinematic body with its triggers, each a Residence: they join and
// leave the world as one. Dynamic bodies never park.
//
// Reach: each step (before Bullet's), every anchor reaches a box around its
// own: kReachPad plus the way it covers in kLeadSeconds at its speed, but at
// least at kWrittenSpeed (bodies that game code moves, as the character, carry
// no speed of their own in Bullet; the game moves none faster than 3 units a
// second). Anchors are the awake dynamic bodies and the static and kinematic
// objects that moved since the last step. A parked residence inside an anchor's
// reach joins the world then, before Bullet looks for pairs: a body covers its
// speed times the step in a step, far less than its reach, and any placement
// by game code is swept (queries take the parked objects) and leaves the body's
// box where the pass looks. So whatever a body can touch in a step is in the
// world. A sleeping body moves only once woken: by game code (it is an anchor
// at the next pass) or by a contact in a step, after which it is an anchor too
// before the next search for pairs. A residence in the world leaves it once it
// is asleep, has been through a step since it joined (so its pairs are known),
// has no broadphase pair (it touches nothing, not even a sleeping body or a
// trigger, and nothing lies within contact margin of it) and lies beyond every
// anchor's reach by kLeaveMargin more. Residences are looked at a few a step
// (kChecksPerStep, in turn), and every newcomer after its first step. So its
// contacts and trigger reports are those of a world that holds everything: a
// parked residence touches nothing and nothing comes near it unseen. Queries
// see the parked residences too (tested outside the world, by Bullet's
// per-object tests), so no query's reach bounds the window: a tap's ray or a
// sphere around the fire finds what it always found.
//
// The window along a track thus runs from kLeaveMargin plus the reach behind
// the fire (an anchor while it moves) to the reach ahead of the character:
// about 6.5 units ahead of a body at the game's speeds, and 10 behind.
//
// Data: the parked residences in a tree of boxes of their own (btDbvt, blocks
// from Bullet's pool), the residences in the world in a list (each knows its
// place). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace engine {

struct ColliderProxy;
struct BodyProxy;

inline constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);

struct Residence {
    ColliderProxy* collider = nullptr;  // a static collider's standalone object
    BodyProxy* body = nullptr;          // or a kinematic body
    btDbvtNode* parked = nullptr;       // its leaf among the parked while out of the world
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
    static constexpr std::size_t kChecksPerStep = 8;

    Parking() = default;
    Parking(const Parking&) = delete;
    Parking& operator=(const Parking&) = delete;
    ~Parking();

    // A new residence entered the world; it is listed and may park after its
    // first step. The lists keep room for every residence there is, so that
    // joins and parks in play allocate nothing (room is made as residences come,
    // when levels load).
    void Registered(Residence& residence);
    // A parked residence joined the world again (after Unpark).
    void Arrived(Residence& residence);
    // It leaves the world's care for good (removed, or no longer parkable).
    void Forget(Residence& residence);
    // How many residences there are, in the world or parked.
    std::size_t Count() const { return count_; }
    // Out of the world, waiting with the box it has there.
    void Park(Residence& residence, const ReachBox& box);
    // Taken from the parked; the caller puts it back into the world (then Arrived).
    void Unpark(Residence& residence);
    // Its parked box moved (a parked residence is normally unparked first).
    void Move(Residence& residence, const ReachBox& box);

    // Keeps the parked tree shallow (after the passes that change it).
    void Rebalance();

    std::uint64_t Step() const { return step_; }
    void NextStep() { ++step_; }
    bool IsEmpty() const { return tree_.m_root == nullptr; }

    // The parked residences whose boxes overlap `box`, into `out` (cleared first).
    void Overlapping(const ReachBox& box, std::vector<Residence*>& out);
    // The residences in the world to look at this step: every newcomer that has
    // been through a step, then the next kChecksPerStep in turn.
    void DueForCheck(std::vector<Residence*>& out);

    template <class Visit>
    void ForEachParked(Visit visit) {
        struct Each final : btDbvt::ICollide {
            explicit Each(Visit& v) : visit(v) {}
            void Process(const btDbvtNode* leaf) override {
                visit(*static_cast<Residence*>(leaf->data));
            }
            Visit& visit;
        } each(visit);
        if (tree_.m_root != nullptr)
            btDbvt::enumLeaves(tree_.m_root, each);
    }

    // Reach boxes of anchors, merged where they overlap (few boxes for a crowd
    // of bodies in one place).
    static void AddReach(std::vector<ReachBox>& boxes, const ReachBox& box);
    static bool Overlaps(const ReachBox& a, const ReachBox& b);

private:
    btDbvt tree_;
    btAlignedObjectArray<const btDbvtNode*> stack_;
    void List(Residence& residence, bool newcomer);
    void Unlist(Residence& residence);

    std::vector<Residence*> residents_;
    std::vector<Residence*> newcomers_;  // in the world, not yet looked at
    std::size_t cursor_ = 0;
    std::size_t count_ = 0;
    std::size_t changedSinceRebalance_ = 0;
    std::uint64_t step_ = 1;
};

}  // namespace engine
