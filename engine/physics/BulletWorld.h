// The Bullet side of a PhysicsWorld: the Bullet objects of every registered
// collider and body, the transform sync in and out, and one simulation step
// (engine-internal).
//
// Bodies: one btRigidBody per Rigidbody (BodyProxy). Its shape is its only solid
// collider's shape when that collider sits on the body's own object without a
// centre offset, else a compound of all its solid colliders (child i is
// solids[i]), or a small placeholder that pairs with nothing when it has none.
// Static colliders and all triggers are standalone collision objects
// (ColliderProxy); triggers have no contact response and follow their body.
// Proxies belong to their components while they are in the world; those of
// colliders and bodies that left wait here for the next to come (a body's lists
// keep their capacity). Otherwise this class keeps flat lists only.
//
// Watches: every transform of a body, or of a collider not on its body's object,
// has one watch entry with a change flag (Transform::SetChangeFlag) in a packed
// byte array, raised whenever its WorldVersion changes. Sync in scans the flags
// (not the transforms) and moves the Bullet objects of raised entries: kinematic
// bodies and static colliders follow, dynamic bodies are swept there
// (SweptMove.h), however far, and keep their velocity, a changed lossy scale
// resizes the shape in place (boxes and spheres; capsules are made again), a
// collider that now has another body is attached to it. Place (Physics::Teleport)
// is the one way to put a dynamic body somewhere without a sweep: its object and
// those below it are moved directly, at once, with their contact points dropped
// (Bullet would keep points from before the jump, deep and pointing the wrong
// way, and the solver would drag the object back), so their contacts are found
// afresh in the next step. Kinematic bodies and static colliders that jump more
// than kLongJump drop their points the same way. Write-back sets the transforms
// of dynamic bodies that moved and lowers their flags again, so the physics' own
// writes are not taken for game code's.
//
// Sleep: AABBs are only refreshed for active objects. Objects the physics never
// moves (static colliders, triggers, kinematic bodies) sleep, and are woken
// (Wake) only for the step after they were added or moved: idle walls and
// pieces cost nothing per step, and a moved one still meets sleeping bodies.
// A kinematic body put back to sleep gets zero velocity. Dynamic bodies sleep
// by Bullet's own rule (at rest for 2 seconds) and wake on any write, force or
// velocity change.
//
// Residence: static colliders and kinematic bodies far from every moving body
// wait outside the lists Bullet's step walks (Parking.h), joining them again
// before anything can reach them; UpdateResidence runs that pass before each
// step, and every move or rebuild of a parked one brings it back first. They stay
// in the broadphase, so queries and sweeps find them as before, and counted
// colliders stay counted.
//
// Layers: the colliders in the world are counted per layer, the solid ones also
// apart (each under the layer it had when counted; all are counted again after
// any object's layer changed), so a query can tell at once, before any sync,
// that nothing it could find lies on its layers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/math/Vec.h"
#include "engine/physics/BodyProxy.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PairRules.h"
#include "engine/physics/Parking.h"
#include "engine/physics/ReservedSolver.h"

namespace engine {

class Collider;
class Rigidbody;
class Scene;
class Transform;

class BulletWorld {
public:
    explicit BulletWorld(Scene& scene);
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // After a change of shape fields or of the trigger flag.
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    // After a change of mass, gravity flag or frozen axes.
    void ApplyMotion(BodyProxy& body);
    // After a change of the kinematic flag: the body goes back into the world
    // so that its pairs are decided again.
    void Reinsert(BodyProxy& body);

    void SyncIn();
    // Before each step, after SyncIn: the parked objects within an anchor's reach
    // join the step's lists, and a few idle ones out of every reach leave them
    // (Parking.h).
    void UpdateResidence();
    // The layers that hold at least one solid collider in the world (with
    // triggers: at least one collider), as a mask. Needs no sync.
    std::uint32_t ColliderLayers(bool withTriggers);
    // Colliders in the world, parked ones included.
    std::size_t ColliderCount() const { return colliders_; }
    // The transform and those below it were placed, not moved: no sweep.
    void Place(Transform& transform);
    void Simulate(float step);
    void WriteBack();

    btDiscreteDynamicsWorld& Dynamics() { return dynamics_; }
    btCollisionDispatcher& Dispatcher() { return dispatcher_; }

private:
    struct WatchEntry {
        Transform* transform = nullptr;
        BodyProxy* body = nullptr;
        ColliderProxy* colliders = nullptr;  // list through ColliderProxy::nextWatched
    };

    void Attach(ColliderProxy& proxy);
    void Detach(ColliderProxy& proxy);
    BodyProxy* FindBody(const Collider& collider) const;
    void RebuildShape(BodyProxy& body);
    btTransform LocalFrame(const BodyProxy& body, const Collider& collider) const;

    // A kinematic body or static collider moved this far is a jump, not a slide.
    static constexpr btScalar kLongJump = 3;
    // Room kept in the small lists of a step (reach boxes, rescaled colliders).
    static constexpr std::size_t kReachBoxes = 16;

    void SyncWatch(std::size_t index, bool placement);
    void BodyMoved(BodyProxy& body, bool placement);
    void ColliderMoved(ColliderProxy& proxy, bool placement);
    // The collider's object has the lossy scale `scale` now. The caller moves and
    // refreshes a standalone object afterwards.
    void Rescale(ColliderProxy& proxy, Vec3 scale);
    void FollowBody(BodyProxy& body);
    static bool IsLongJump(const btCollisionObject& object, const btTransform& target);
    void ForgetContacts(const btCollisionObject& object);
    void Wake(btCollisionObject& object);
    void Unwake(btCollisionObject& object);
    bool IsListedAwake(const btCollisionObject& object) const;
    void SleepAwake();

    static Residence* ResidenceOf(const btCollisionObject& object);
    template <class Visit>
    static void ForEachObject(Residence& residence, Visit visit);
    static ReachBox BoxOf(Residence& residence);
    void Registered(Residence& residence);
    void EnsureInWorld(Residence& residence);
    void Park(Residence& residence);
    void AddAnchor(const btCollisionObject& object, btScalar speed);
    bool MayPark(Residence& residence);
    // Whether the reach lies within a box of the last join search.
    bool Searched(const ReachBox& reach) const;

    std::size_t WatchOf(Transform& transform);
    std::size_t WatchIndex(const Transform& transform) const;
    void Watch(ColliderProxy& proxy);
    void Unwatch(ColliderProxy& proxy);
    void Watch(BodyProxy& body);
    void Unwatch(BodyProxy& body);
    void ReleaseWatch(std::size_t index);
    void AddDynamic(BodyProxy& body);
    void RemoveDynamic(BodyProxy& body);
    template <class Proxy>
    std::unique_ptr<Proxy> TakeSpare(std::vector<std::unique_ptr<Proxy>>& spares);
    void Count(ColliderProxy& proxy);
    void Uncount(ColliderProxy& proxy);

    // First of all: Bullet allocates from our pool (BulletMemory.h) from the start.
    struct MemoryInstalled {
        MemoryInstalled() { InstallBulletMemory(); }
    } memory_;
    Scene& scene_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    Broadphase broadphase_;
    ReservedSolver solver_;
    PairFilter filter_;
    DynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btSphereShape placeholder_{0.05f};
    Vec3 gravity_{};

    std::vector<WatchEntry> watches_;
    std::vector<std::uint8_t> changed_;     // the watches' change flags, same order
    std::vector<ColliderProxy*> rescaled_;  // BodyMoved's list, kept for its capacity
    std::vector<Transform*> placing_;       // Place's list, kept for its capacity
    std::vector<Collider*> adopted_;        // AddBody's list, kept for its capacity
    // The proxies of colliders and bodies that left the world, for the next to
    // come: a body's lists keep their capacity, so one coming back allocates nothing.
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders_;
    std::vector<std::unique_ptr<BodyProxy>> spareBodies_;
    std::size_t madeProxies_ = 0;  // of both kinds
    std::size_t bodies_ = 0;
    std::size_t reservedBodies_ = 0;  // the solver's and the pair cache's room
    std::vector<BodyProxy*> dynamic_;
    // Objects woken for the next step; each knows its entry (user index 3, -1 when
    // unlisted), and one that leaves the world leaves a null entry.
    std::vector<btCollisionObject*> awake_;
    // Residence (Parking.h): static and kinematic objects moved since the last
    // step (anchors), the reach boxes, and the lists the passes fill.
    Parking parking_;
    std::vector<const btCollisionObject*> moved_;
    std::vector<ReachBox> reach_;
    std::vector<ReachBox> searched_;  // the last join search's boxes
    std::vector<Residence*> joining_;
    std::size_t colliders_ = 0;
    std::array<int, 32> onLayer_{};  // every collider
    std::array<int, 32> solidsOnLayer_{};
    std::uint64_t countedLayers_ = 0;  // the scene's layers version of the counts
};

}  // namespace engine
