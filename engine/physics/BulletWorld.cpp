/*
 * Mirrors a scene's colliders and rigidbodies into Bullet and carries poses both ways. Attach and
 * Detach give a collider its place, either as part of a body's shape or as an object of its own.
 * Watched transforms raise a byte in changed_; SyncIn turns raised bytes into Bullet poses,
 * Simulate steps, and WriteBack returns the poses of dynamic bodies. UpdateResidence then parks
 * sleeping static and kinematic objects far from anything moving, and brings back those that come
 * within reach. It uses up moved_, which the sync fills, so it has to come after the sync.
 */
#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SweptMove.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Any nonzero component freezes its axis: frozen (0, 1, 0) gives the factors (1, 0, 1), so Bullet
// drops motion along y only.
btVector3 AxisFactors(Vec3 frozen) {
    return {frozen.x != 0.f ? 0.f : 1.f, frozen.y != 0.f ? 0.f : 1.f, frozen.z != 0.f ? 0.f : 1.f};
}

btTransform PoseOf(const Transform& t) {
    return ToBullet(t.Position(), t.Rotation());
}

// True only for a collider on the body's very own object. Such a collider is carried by the body's
// watch; one on a child object needs its own.
bool OnBodyObject(const ColliderProxy& proxy, const BodyProxy& body) {
    return &proxy.collider->Owner() == &body.rigidbody->Owner();
}

// Bullet keeps the array index at -1 while an object belongs to no world.
bool InWorld(const btCollisionObject& object) {
    return object.getWorldArrayIndex() >= 0;
}

// Tolerances for rounding: a squared distance of 1e-10 is 1e-5 units, and the angle is in radians.
bool Close(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           a.getRotation().angleShortestPath(b.getRotation()) < 1e-4f;
}

template <class T>
void EraseValue(std::vector<T>& list, const T& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

BulletWorld::BulletWorld(Scene& scene)
    : scene_(scene), filter_(scene), gravity_(scene.Settings().gravity) {
    // Bullet now refreshes the boxes of active objects only, so code here that moves or resizes an
    // object calls updateSingleAabb itself.
    dynamics_.setForceUpdateAllAabbs(false);
    reach_.reserve(kReachBoxes);
    searched_.reserve(kReachBoxes);
    rescaled_.reserve(kReachBoxes);
    moved_.reserve(kReachBoxes);
    dynamics_.getPairCache()->setOverlapFilterCallback(&filter_);
    dynamics_.setGravity(ToBullet(gravity_));
}

// ---- colliders ----------------------------------------------------------------

void BulletWorld::AddCollider(Collider& collider) {
    ++colliders_;
    // The proxy stays at one heap address while its owning pointer moves between collider and
    // spares list. Bullet's user pointers and the raw pointers in the body and watch lists depend
    // on that.
    collider.proxy_ = TakeSpare(spareColliders_);
    *collider.proxy_ = ColliderProxy{};
    collider.proxy_->collider = &collider;
    collider.proxy_->residence.collider = collider.proxy_.get();
    Attach(*collider.proxy_);
}

// Detach runs while the proxy still names its collider, because Unwatch finds the watch through
// the collider's transform.
void BulletWorld::RemoveCollider(Collider& collider) {
    --colliders_;
    Detach(*collider.proxy_);
    spareColliders_.push_back(std::move(collider.proxy_));
}

void BulletWorld::RebuildCollider(Collider& collider) {
    Detach(*collider.proxy_);
    Attach(*collider.proxy_);
}

// Walks from the collider's own object up to the root, and the nearest rigidbody wins. One without
// a proxy is passed over, which is how RemoveBody hands colliders to the next body up. Null means
// the collider stands alone.
BodyProxy* BulletWorld::FindBody(const Collider& collider) const {
    for (const SceneObject* o = &collider.Owner(); o != nullptr; o = o->Parent()) {
        const Rigidbody* rigidbody = o->GetComponent<Rigidbody>();
        if (rigidbody != nullptr && rigidbody->proxy_ != nullptr)
            return rigidbody->proxy_.get();
    }
    return nullptr;
}

// A solid collider with a body becomes part of that body's shape and gets no collision object. A
// trigger, or a collider without a body, gets a static object of its own. Detach tells the two
// cases apart by proxy.object.
void BulletWorld::Attach(ColliderProxy& proxy) {
    const Collider& collider = *proxy.collider;
    proxy.scale = collider.Owner().GetTransform().LossyScale();
    proxy.shape = MakeShape(collider, proxy.scale);
    proxy.body = FindBody(collider);
    if (proxy.body != nullptr)
        EnsureInWorld(proxy.body->residence);
    if (proxy.body != nullptr && !collider.IsTrigger()) {
        // The body is back in the world by now. ForEachObject parks and unparks a body together
        // with its triggers, so these lists must not change while it is parked.
        proxy.body->solids.push_back(&proxy);
        RebuildShape(*proxy.body);
    } else {
        proxy.object = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *proxy.object;
        object.setCollisionShape(proxy.shape.get());
        object.setUserPointer(&proxy);
        object.setUserIndex(kColliderObject);
        object.setCollisionFlags(
            btCollisionObject::CF_STATIC_OBJECT |
            (collider.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        object.setWorldTransform(ColliderFrame(collider));
        dynamics_.addCollisionObject(&object, kObjectGroup, kObjectMask);
        // Wake ignores an object that isn't ISLAND_SLEEPING. Putting the new one to sleep first
        // gets it listed, so it is active for the next step and sleeps again after it.
        object.forceActivationState(ISLAND_SLEEPING);
        Wake(object);
        if (proxy.body != nullptr)
            proxy.body->triggers.push_back(&proxy);
        else
            Registered(proxy.residence);
    }
    if (proxy.body == nullptr || !OnBodyObject(proxy, *proxy.body))
        Watch(proxy);
    Count(proxy);
}

void BulletWorld::Detach(ColliderProxy& proxy) {
    // Uncounting uses the layer stored in the proxy, while Unwatch needs the transform's flag to
    // be still in place, so both come before anything is taken apart.
    Uncount(proxy);
    Unwatch(proxy);
    if (proxy.body != nullptr)
        EnsureInWorld(proxy.body->residence);
    BodyProxy* body = std::exchange(proxy.body, nullptr);
    if (proxy.object != nullptr) {
        // Clears the object's slot in awake_ before the object is deleted; SleepAwake would
        // otherwise follow a dangling pointer.
        Unwake(*proxy.object);
        parking_.Forget(proxy.residence);
        dynamics_.removeCollisionObject(proxy.object.get());  // parked or not
        proxy.object.reset();
        if (body != nullptr)
            EraseValue(body->triggers, &proxy);
    } else if (body != nullptr) {
        EraseValue(body->solids, &proxy);
        RebuildShape(*body);
    }
    // Freed last: Bullet's object, the body or its old compound held a raw pointer to this shape
    // until the steps above let go of it.
    proxy.shape.reset();
    proxy.childIndex = -1;
}

// ---- bodies -----------------------------------------------------------------------

void BulletWorld::AddBody(Rigidbody& rigidbody) {
    // The reserve grows only when the count passes it and never shrinks. With room for 10, the
    // 11th body raises it to 22, and the next growth comes at the 23rd.
    if (++bodies_ > reservedBodies_) {
        // Room in Bullet's working lists for twice the bodies there are, made as
        // they come (levels load), so that steps in play take nothing new.
        reservedBodies_ = 2 * bodies_;
        solver_.Reserve(reservedBodies_);
        broadphase_.ReservePairs(ReservedSolver::kContactsPerBody * reservedBodies_);
        // Every body may turn dynamic (a wall's pieces when it breaks).
        dynamic_.reserve(reservedBodies_);
    }
    rigidbody.proxy_ = TakeSpare(spareBodies_);
    BodyProxy& body = *rigidbody.proxy_;  // a spare's lists are empty, with their capacity
    body.rigidbody = &rigidbody;
    body.world = this;
    body.dynamicIndex = kNotDynamic;
    body.movedLastStep = false;
    body.residence = Residence{};
    body.residence.body = &body;
    // The body starts on the placeholder shape with no inertia; ApplyMotion sets the real values
    // once the colliders are in. There is no motion state, so poses are written and read on the
    // body directly.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass, nullptr, &placeholder_);
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *body.body;
    b.setUserPointer(&body);
    b.setUserIndex(kBodyObject);
    // Without this flag, adding the body or changing the world's gravity would overwrite the
    // gravity ApplyMotion chose for it.
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const Transform& t = rigidbody.Owner().GetTransform();
    b.setWorldTransform(PoseOf(t));
    // Bullet derives a kinematic body's velocity from the difference between these two poses. Left
    // unequal, the first step would read the distance from the origin as motion.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    // These are the velocities RemoveBody saved, so a body that leaves and returns goes on moving
    // as before.
    b.setLinearVelocity(ToBullet(rigidbody.velocity_));
    b.setAngularVelocity(ToBullet(rigidbody.angularVelocity_));
    Watch(body);

    // Colliders below that now belong to this body move over to it.
    std::vector<Collider*>& colliders = adopted_;
    colliders.clear();
    rigidbody.Owner().GetComponentsInChildren<Collider>(colliders);
    for (Collider* c : colliders) {
        ColliderProxy* proxy = c->proxy_.get();
        // A collider without a proxy is skipped, as AddCollider will find its body later. One that
        // has a nearer rigidbody keeps it.
        if (proxy != nullptr && proxy->body != FindBody(*c)) {
            Detach(*proxy);
            Attach(*proxy);
        }
    }
    // First entry into the world. Until here RebuildShape found the body outside it and merely
    // swapped shapes, so adopting many colliders costs one insertion.
    Reinsert(body);
}

void BulletWorld::RemoveBody(Rigidbody& rigidbody) {
    --bodies_;
    EnsureInWorld(rigidbody.proxy_->residence);
    // From here the rigidbody has no proxy, so FindBody passes over it when the colliders are
    // attached again below.
    std::unique_ptr<BodyProxy> owned = std::move(rigidbody.proxy_);
    BodyProxy& body = *owned;
    parking_.Forget(body.residence);
    btRigidBody& b = *body.body;
    rigidbody.velocity_ = FromBullet(b.getLinearVelocity());
    rigidbody.angularVelocity_ = FromBullet(b.getAngularVelocity());
    Unwatch(body);
    RemoveDynamic(body);
    Unwake(b);
    dynamics_.removeRigidBody(&b);
    // The loop below frees the colliders' shapes, so the body and its compound have to let go of
    // them first.
    b.setCollisionShape(&placeholder_);
    body.compound.reset();

    // Its colliders fall to the next body up, or become static; those on their
    // way out of the world wait for their own disable hooks. Nothing below adds
    // to this body's lists: it is out of the world and unknown to its rigidbody.
    for (const auto* list : {&body.solids, &body.triggers}) {
        for (ColliderProxy* proxy : *list) {
            // With a null body, Detach neither erases from the list being walked here nor rebuilds
            // the shape of a body on its way out.
            proxy->body = nullptr;
            Detach(*proxy);
            const Collider& c = *proxy->collider;
            if (!scene_.IsTearingDown() && c.IsActiveAndEnabled() && !c.IsDestroyQueued())
                Attach(*proxy);
        }
    }
    body.solids.clear();
    body.triggers.clear();
    body.body.reset();
    spareBodies_.push_back(std::move(owned));
}

// Takes the spare handed back last, still holding its old state. AddCollider overwrites it whole;
// AddBody resets it field by field, so that its lists keep their capacity.
template <class Proxy>
std::unique_ptr<Proxy> BulletWorld::TakeSpare(std::vector<std::unique_ptr<Proxy>>& spares) {
    if (spares.empty()) {
        // A new proxy: the spares list keeps room for every proxy made, so that
        // handing them back (a level ending) allocates nothing.
        if (spares.capacity() < ++madeProxies_)
            spares.reserve(2 * madeProxies_);
        return std::make_unique<Proxy>();
    }
    std::unique_ptr<Proxy> proxy = std::move(spares.back());
    spares.pop_back();
    return proxy;
}

// The collider's frame as seen from the body, worked out from the scene's transforms and not from
// Bullet's pose. For an unrotated body at x = 10, a collider frame at x = 12 becomes a child at x
// = 2.
btTransform BulletWorld::LocalFrame(const BodyProxy& body, const Collider& collider) const {
    return PoseOf(body.rigidbody->Owner().GetTransform()).inverse() * ColliderFrame(collider);
}

// Chooses among three shapes: the placeholder when there are no solids, the collider's own shape
// when a single one sits centred on the body's object, and a compound otherwise. A body in the
// world is taken out for the swap and put back, which drops its pairs with the old shape and works
// out its inertia anew.
void BulletWorld::RebuildShape(BodyProxy& body) {
    EnsureInWorld(body.residence);
    btCollisionShape* shape = &placeholder_;
    std::unique_ptr<btCompoundShape> compound;
    const std::vector<ColliderProxy*>& solids = body.solids;
    if (solids.size() == 1 && OnBodyObject(*solids[0], body) &&
        solids[0]->collider->Center() == Vec3{}) {
        shape = solids[0]->shape.get();
        // -1 tells Rescale and ColliderMoved that there is no compound child to update.
        solids[0]->childIndex = -1;
    } else if (!solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (std::size_t i = 0; i < solids.size(); ++i) {
            compound->addChildShape(LocalFrame(body, *solids[i]->collider), solids[i]->shape.get());
            // The index equals the position in solids, so any change to that list needs a rebuild
            // to renumber the children.
            solids[i]->childIndex = static_cast<int>(i);
        }
        shape = compound.get();
    }
    btRigidBody& b = *body.body;
    const bool inWorld = InWorld(b);
    if (inWorld)
        dynamics_.removeRigidBody(&b);
    b.setCollisionShape(shape);
    body.compound = std::move(compound);  // the old compound goes once nothing uses it
    if (inWorld)
        Reinsert(body);
}

// Brings mass, inertia, flags, frozen axes and gravity in line with the rigidbody's settings. The
// inertia comes from the current shape, so the shape has to be set first. A dynamic body is woken,
// since a sleeping one wouldn't respond to the new values.
void BulletWorld::ApplyMotion(BodyProxy& body) {
    btRigidBody& b = *body.body;
    const Rigidbody& rigidbody = *body.rigidbody;
    const bool kinematic = rigidbody.isKinematic;
    btVector3 inertia(0, 0, 0);
    if (!kinematic)
        b.getCollisionShape()->calculateLocalInertia(rigidbody.mass, inertia);
    b.setMassProps(kinematic ? 0.f : rigidbody.mass, inertia);
    // A mass of 0 makes Bullet flag the body static; a kinematic one is flagged kinematic.
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    b.updateInertiaTensor();
    b.setLinearFactor(AxisFactors(rigidbody.freezePosition));
    b.setAngularFactor(AxisFactors(rigidbody.freezeRotation));
    // Bullet turns this acceleration into a force using the body's mass, so it follows
    // setMassProps.
    b.setGravity(rigidbody.useGravity && !kinematic ? ToBullet(gravity_) : btVector3(0, 0, 0));
    if (!kinematic)
        b.activate(true);
}

// Bullet files a body by its flags when it is added, so a change between kinematic and dynamic
// takes a removal, new settings and a new insertion, in that order.
void BulletWorld::Reinsert(BodyProxy& body) {
    EnsureInWorld(body.residence);
    btRigidBody& b = *body.body;
    if (InWorld(b))
        dynamics_.removeRigidBody(&b);
    ApplyMotion(body);
    dynamics_.addRigidBody(&b, kObjectGroup, kObjectMask);
    if (body.rigidbody->isKinematic) {
        RemoveDynamic(body);
        // A kinematic body is active for one step after a change and is then put back to sleep by
        // SleepAwake. A dynamic one is left to Bullet's own sleeping, and its residence is dropped
        // from parking.
        b.forceActivationState(ISLAND_SLEEPING);
        Wake(b);
        Registered(body.residence);
    } else {
        AddDynamic(body);
        b.activate(true);
        parking_.Forget(body.residence);
    }
}

// ---- sync and step ------------------------------------------------------------------

void BulletWorld::SyncIn() {
    const Vec3 gravity = scene_.Settings().gravity;
    if (!(gravity == gravity_)) {
        gravity_ = gravity;
        dynamics_.setGravity(ToBullet(gravity));
        // Only dynamic bodies carry gravity; ApplyMotion also wakes them, so resting ones feel the
        // change.
        for (BodyProxy* body : dynamic_)
            ApplyMotion(*body);
    }
    for (std::size_t i = 0; i < changed_.size();) {
        // Flags lie in a byte array parallel to watches_, so long quiet stretches are skipped
        // quickly. With flags 0, 0, 1, 0 the search goes straight to index 2.
        const void* raised = std::memchr(changed_.data() + i, 1, changed_.size() - i);
        if (raised == nullptr)
            break;
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(raised) - changed_.data());
        const Transform* moved = watches_[i].transform;
        SyncWatch(i, false);
        // A rebuild may have moved another watch into this slot: look at it again.
        if (i < watches_.size() && watches_[i].transform == moved)
            ++i;
    }
}

void BulletWorld::SyncWatch(std::size_t index, bool placement) {
    // Cleared before the work, because the handlers may release this watch and let another one,
    // with its own raised flag, take the slot.
    changed_[index] = 0;
    // A copy, since attaching a collider again can grow or reorder watches_ and leave a reference
    // dangling.
    const WatchEntry entry = watches_[index];
    if (entry.body != nullptr)
        BodyMoved(*entry.body, placement);
    for (ColliderProxy* c = entry.colliders; c != nullptr;) {
        ColliderProxy* next = c->nextWatched;  // a rebuild may relist c
        ColliderMoved(*c, placement);
        c = next;
    }
}

// Syncs a transform and everything below it at once, parents before their children, as a
// placement: old contacts are dropped and no sweep is made. The explicit stack avoids recursion in
// deep hierarchies.
void BulletWorld::Place(Transform& transform) {
    std::vector<Transform*>& pending = placing_;
    pending.assign(1, &transform);
    while (!pending.empty()) {
        Transform& t = *pending.back();
        pending.pop_back();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            pending.push_back(&t.GetChild(i));
        // Only watched transforms have a flag; the others are walked just to reach their children.
        if (t.ChangeFlag() != nullptr)
            SyncWatch(WatchIndex(t), true);
    }
}

void BulletWorld::BodyMoved(BodyProxy& body, bool placement) {
    EnsureInWorld(body.residence);
    const Transform& t = body.rigidbody->Owner().GetTransform();
    const Vec3 scale = t.LossyScale();
    // Listed first: a shape made again leaves and rejoins the body's lists.
    rescaled_.clear();
    for (const auto* list : {&body.solids, &body.triggers}) {
        for (ColliderProxy* proxy : *list) {
            // Colliders on child objects are left out, as their own watch brings them to
            // ColliderMoved.
            if (OnBodyObject(*proxy, body) && !(proxy->scale == scale))
                rescaled_.push_back(proxy);
        }
    }
    for (ColliderProxy* proxy : rescaled_)
        Rescale(*proxy, scale);

    btRigidBody& b = *body.body;
    btTransform target = PoseOf(t);
    const bool kinematic = body.rigidbody->isKinematic;
    // A placed body, or a kinematic one that jumps far, goes straight to its target without its
    // old contacts. A dynamic body moved in the ordinary way takes its origin from SweptPosition
    // instead, but its rotation unchanged.
    if (placement || (kinematic && IsLongJump(b, target)))
        ForgetContacts(b);
    else if (!kinematic)
        target.setOrigin(SweptPosition(*this, scene_, body, target));
    b.setWorldTransform(target);
    if (body.rigidbody->isKinematic) {
        Wake(b);
        // Listed so that UpdateResidence brings in what lies near it. Dynamic bodies need no
        // entry, as they are found through dynamic_.
        moved_.push_back(&b);
    } else {
        b.activate(true);
    }
    dynamics_.updateSingleAabb(&b);
    FollowBody(body);
}

// Tries to resize the shape in place, which keeps the object, its pairs and its child index. Where
// that isn't possible, the collider is rebuilt through Detach and Attach.
void BulletWorld::Rescale(ColliderProxy& proxy, Vec3 scale) {
    Collider& collider = *proxy.collider;
    if (!ResizeShape(*proxy.shape, collider, scale)) {
        RebuildCollider(collider);
        return;
    }
    proxy.scale = scale;
    // A collider with its own object is finished here: the callers, ColliderMoved and FollowBody
    // after BodyMoved, refresh its box.
    if (proxy.object != nullptr || proxy.body == nullptr)
        return;
    BodyProxy& body = *proxy.body;
    if (proxy.childIndex >= 0)
        body.compound->updateChildTransform(proxy.childIndex, LocalFrame(body, collider), true);
    btRigidBody& b = *body.body;
    if (!body.rigidbody->isKinematic)
        ApplyMotion(body);  // the inertia of the new size
    if (InWorld(b))
        dynamics_.updateSingleAabb(&b);
}

void BulletWorld::ColliderMoved(ColliderProxy& proxy, bool placement) {
    EnsureInWorld(proxy.body != nullptr ? proxy.body->residence : proxy.residence);
    const Collider& collider = *proxy.collider;
    // The object was moved in the hierarchy to another body, or to none. Attach reads scale and
    // frame afresh, so nothing else is left to do.
    if (FindBody(collider) != proxy.body) {
        Detach(proxy);
        Attach(proxy);
        return;
    }
    const Vec3 scale = collider.Owner().GetTransform().LossyScale();
    if (!(scale == proxy.scale))
        Rescale(proxy, scale);
    if (proxy.object != nullptr) {
        const btTransform frame = ColliderFrame(collider);
        if (placement || IsLongJump(*proxy.object, frame))
            ForgetContacts(*proxy.object);
        proxy.object->setWorldTransform(frame);
        dynamics_.updateSingleAabb(proxy.object.get());
        Wake(*proxy.object);
        moved_.push_back(proxy.object.get());
        return;
    }
    if (proxy.body == nullptr || proxy.childIndex < 0)
        return;
    BodyProxy& body = *proxy.body;
    const btTransform local = LocalFrame(body, collider);
    // Body and child moved together, so the place within the compound is the same. Returning here
    // leaves the body asleep if it was.
    if (Close(body.compound->getChildTransform(proxy.childIndex), local))
        return;
    body.compound->updateChildTransform(proxy.childIndex, local, true);
    btRigidBody& b = *body.body;
    dynamics_.updateSingleAabb(&b);
    if (body.rigidbody->isKinematic) {
        Wake(b);
        moved_.push_back(&b);
    } else {
        b.activate(true);
    }
}

// Compares squares to save a root. Only the distance counts: turning on the spot is never a long
// jump.
bool BulletWorld::IsLongJump(const btCollisionObject& object, const btTransform& target) {
    return (target.getOrigin() - object.getWorldTransform().getOrigin()).length2() >
           kLongJump * kLongJump;
}

// Empties the contact points but leaves the manifolds with their pairs, to be filled again by the
// next collision pass. Kept points would carry impulses from the old place into the new one.
void BulletWorld::ForgetContacts(const btCollisionObject& object) {
    const int count = dispatcher_.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold& m = *dispatcher_.getManifoldByIndexInternal(i);
        if (m.getBody0() == &object || m.getBody1() == &object)
            m.clearManifold();
    }
}

void BulletWorld::FollowBody(BodyProxy& body) {
    for (ColliderProxy* proxy : body.triggers) {
        if (!OnBodyObject(*proxy, body))
            continue;  // watched on its own
        proxy->object->setWorldTransform(ColliderFrame(*proxy->collider));
        dynamics_.updateSingleAabb(proxy->object.get());
        Wake(*proxy->object);
    }
}

void BulletWorld::Simulate(float step) {
    // With 0 substeps Bullet makes exactly one step of the given length and keeps no leftover
    // time.
    dynamics_.stepSimulation(step, 0, step);
    SleepAwake();
}

void BulletWorld::WriteBack() {
    for (BodyProxy* body : dynamic_) {
        const btRigidBody& b = *body->body;
        const bool active = b.isActive();
        // A body that falls asleep is written once more, with its final pose. If it is active in
        // step 5 and asleep in 6, step 6 still writes and step 7 skips it.
        if (!active && !body->movedLastStep)
            continue;
        body->movedLastStep = active;
        Transform& t = body->rigidbody->Owner().GetTransform();
        const btTransform& pose = b.getWorldTransform();
        // The flag is lowered right after this write; left raised, the next SyncIn would take the
        // result for a move by the game and sweep the body again.
        t.SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
        *t.ChangeFlag() = 0;  // the physics' own write
        FollowBody(*body);
    }
}

// ---- residence: the window of the world that Bullet steps -------------------------

Residence* BulletWorld::ResidenceOf(const btCollisionObject& object) {
    // Finds the unit an object parks with. A kinematic body and its triggers share one residence,
    // and a collider without a body has its own. Null stands for a dynamic body or its trigger,
    // which don't park.
    switch (object.getUserIndex()) {
        case kColliderObject: {
            auto& proxy = *static_cast<ColliderProxy*>(object.getUserPointer());
            if (proxy.body == nullptr)
                return &proxy.residence;
            return proxy.body->rigidbody->isKinematic ? &proxy.body->residence : nullptr;
        }
        case kBodyObject: {
            auto& body = *static_cast<BodyProxy*>(object.getUserPointer());
            return body.rigidbody->isKinematic ? &body.residence : nullptr;
        }
        default:
            return nullptr;
    }
}

template <class Visit>
void BulletWorld::ForEachObject(Residence& residence, Visit visit) {
    if (residence.collider != nullptr) {
        visit(*residence.collider->object);
        return;
    }
    BodyProxy& body = *residence.body;
    visit(static_cast<btCollisionObject&>(*body.body));
    for (ColliderProxy* trigger : body.triggers)
        visit(*trigger->object);
}

// Starts inside out, so the first object's box replaces it whole; for a body the result spans its
// triggers too.
ReachBox BulletWorld::BoxOf(Residence& residence) {
    // The broadphase's boxes: the shapes' boxes with Bullet's contact margin.
    ReachBox box{btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT),
                 btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT)};
    ForEachObject(residence, [&](btCollisionObject& object) {
        const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
        box.min.setMin(proxy.m_aabbMin);
        box.max.setMax(proxy.m_aabbMax);
    });
    return box;
}

void BulletWorld::Registered(Residence& residence) {
    parking_.Registered(residence);
    dynamics_.Reserve(static_cast<int>(2 * (parking_.Count() + bodies_)));
    // The pass's lists hold every residence at most: room for them all.
    const std::size_t count = parking_.Count();
    if (joining_.capacity() < count) {
        joining_.reserve(2 * count);
        moved_.reserve(2 * count);
    }
}

// Does nothing unless the residence is parked, so callers run it before any change to an object
// without checking first. The body and its triggers return together.
void BulletWorld::EnsureInWorld(Residence& residence) {
    if (!residence.parked)
        return;
    ForEachObject(residence, [&](btCollisionObject& object) { dynamics_.Unpark(object); });
    parking_.Arrived(residence);
    residence.parked = false;
}

void BulletWorld::Park(Residence& residence) {
    // No parked object overlaps a box the last join search covered.
    const ReachBox box = BoxOf(residence);
    // The boxes in searched_ promise that nothing parked overlaps them. Parking something inside
    // one breaks the promise, so they are dropped and the next pass searches again.
    if (std::any_of(searched_.begin(), searched_.end(),
                    [&](const ReachBox& s) { return Parking::Overlaps(s, box); }))
        searched_.clear();
    ForEachObject(residence, [&](btCollisionObject& object) { dynamics_.Park(object); });
    parking_.Park(residence);
}

// The reach must fit whole inside a single searched box. One covered only by two boxes together
// counts as not searched, which costs an extra search but misses nothing.
bool BulletWorld::Searched(const ReachBox& reach) const {
    return std::any_of(searched_.begin(), searched_.end(), [&](const ReachBox& s) {
        return s.min.x() <= reach.min.x() && s.min.y() <= reach.min.y() &&
               s.min.z() <= reach.min.z() && reach.max.x() <= s.max.x() &&
               reach.max.y() <= s.max.y() && reach.max.z() <= s.max.z();
    });
}

void BulletWorld::AddAnchor(const btCollisionObject& object, btScalar speed) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr)
        return;
    // Faster objects reach further, so that obstacles return before they are hit. Objects moved by
    // hand pass speed 0 and get kReachPad + kLeadSeconds * kWrittenSpeed.
    const btScalar reach =
        Parking::kReachPad +
        Parking::kLeadSeconds * std::max<btScalar>(speed, Parking::kWrittenSpeed);
    const btVector3 join(reach, reach, reach);
    Parking::AddReach(reach_, {proxy->m_aabbMin - join, proxy->m_aabbMax + join});
}

// A residence may leave only if no pair pinned it in this pass, it arrived before this step, all
// its objects sleep, and it lies beyond every reach by the leave margin. The margin keeps one at
// the edge from going in and out by turns.
bool BulletWorld::MayPark(Residence& residence) {
    const std::uint64_t now = parking_.Step();
    if (residence.pinned == now || residence.arrived >= now)
        return false;
    bool asleep = true;
    ForEachObject(residence,
                  [&](btCollisionObject& object) { asleep = asleep && !object.isActive(); });
    if (!asleep)
        return false;
    // Beyond every reach by the margin more: the merged boxes grown by it hold
    // every anchor's own reach grown by it.
    ReachBox box = BoxOf(residence);
    const btVector3 margin(Parking::kLeaveMargin, Parking::kLeaveMargin, Parking::kLeaveMargin);
    box.min -= margin;
    box.max += margin;
    return std::none_of(reach_.begin(), reach_.end(),
                        [&](const ReachBox& reach) { return Parking::Overlaps(reach, box); });
}

void BulletWorld::UpdateResidence() {
    const std::uint64_t now = parking_.Step();
    // Whatever is in a pair touches something, or lies within contact margin of it.
    btBroadphasePairArray& pairs = dynamics_.getPairCache()->getOverlappingPairArray();
    // Stamps both sides of each pair with the current step, so MayPark keeps them without any list
    // to clear afterwards.
    for (int i = 0; i < pairs.size(); ++i) {
        for (const btBroadphaseProxy* proxy : {pairs[i].m_pProxy0, pairs[i].m_pProxy1}) {
            if (Residence* r =
                    ResidenceOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject)))
                r->pinned = now;
        }
    }
    reach_.clear();
    for (const BodyProxy* body : dynamic_) {
        const btRigidBody& b = *body->body;
        // Sleeping bodies bring nothing in; what they rest on is held by the pins above.
        if (b.isActive() && InWorld(b))
            AddAnchor(b, b.getLinearVelocity().length());
    }
    for (const btCollisionObject* object : moved_) {
        if (InWorld(*object))
            AddAnchor(*object, 0);
    }
    moved_.clear();
    // The search for parked objects in reach: needed only when some reach leaves
    // the boxes the last one covered (each reach grown by kSearchSlack), as no
    // parked object overlaps those (Park).
    if (!std::all_of(reach_.begin(), reach_.end(),
                     [&](const ReachBox& reach) { return Searched(reach); })) {
        searched_.clear();
        const btVector3 slack(Parking::kSearchSlack, Parking::kSearchSlack, Parking::kSearchSlack);
        for (const ReachBox& reach : reach_) {
            // The slack lets anchors drift for a while without a new search: a reach that shifts
            // by less than kSearchSlack still lies within its grown box.
            const ReachBox grown{reach.min - slack, reach.max + slack};
            searched_.push_back(grown);
            // The parked ones are in the broadphase's trees: nothing parks before it
            // has been through a step, whose pair search puts every proxy there.
            broadphase_.TreeAabbTest(grown.min, grown.max, [&](btBroadphaseProxy& proxy) {
                auto& object = *static_cast<btCollisionObject*>(proxy.m_clientObject);
                if (DynamicsWorld::IsParked(object)) {
                    if (Residence* r = ResidenceOf(object))
                        EnsureInWorld(*r);
                }
            });
        }
    }
    parking_.DueForCheck(joining_);
    for (Residence* r : joining_) {
        if (MayPark(*r))
            Park(*r);
    }
    // Last, because the pins above are compared with this step's number; moving on earlier would
    // make them look out of date.
    parking_.NextStep();
}

// ---- layers -------------------------------------------------------------------------

void BulletWorld::Count(ColliderProxy& proxy) {
    // The layer and kind are stored with the proxy, so Uncount takes away exactly what was added
    // even if the collider has changed since.
    proxy.countedLayer = proxy.collider->Owner().Layer();
    proxy.countedSolid = !proxy.collider->IsTrigger();
    const auto layer = static_cast<std::size_t>(proxy.countedLayer);
    ++onLayer_[layer];
    if (proxy.countedSolid)
        ++solidsOnLayer_[layer];
}

void BulletWorld::Uncount(ColliderProxy& proxy) {
    // A negative layer marks a proxy that isn't counted, which makes a second call harmless.
    if (proxy.countedLayer < 0)
        return;
    const auto layer = static_cast<std::size_t>(std::exchange(proxy.countedLayer, -1));
    --onLayer_[layer];
    if (proxy.countedSolid)
        --solidsOnLayer_[layer];
}

// Returns a mask of the layers in use: colliders on layers 0 and 3 give 1 + 8 = 9. Attach and
// Detach keep the counts up to date, and a full recount happens only when the scene's layers
// version has changed.
std::uint32_t BulletWorld::ColliderLayers(bool withTriggers) {
    if (countedLayers_ != scene_.LayersVersion()) {
        countedLayers_ = scene_.LayersVersion();
        onLayer_.fill(0);
        solidsOnLayer_.fill(0);
        auto count = [&](const btCollisionObject& object) {
            if (object.getUserIndex() == kColliderObject) {
                Count(*static_cast<ColliderProxy*>(object.getUserPointer()));
            } else if (object.getUserIndex() == kBodyObject) {
                // Solids have no collision object of their own, so they are reached through their
                // body.
                for (ColliderProxy* proxy :
                     static_cast<BodyProxy*>(object.getUserPointer())->solids)
                    Count(*proxy);
            }
        };
        for (const btCollisionObject* object : dynamics_.EveryObject())
            count(*object);
    }
    const std::array<int, 32>& counts = withTriggers ? onLayer_ : solidsOnLayer_;
    std::uint32_t layers = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > 0)
            layers |= 1u << i;
    }
    return layers;
}

// ---- sleeping -----------------------------------------------------------------------

bool BulletWorld::IsListedAwake(const btCollisionObject& object) const {
    // The stored index alone proves nothing: the slot may be gone, emptied or taken by another
    // object, so its content is compared as well.
    const int index = object.getUserIndex3();
    return index >= 0 && static_cast<std::size_t>(index) < awake_.size() &&
           awake_[static_cast<std::size_t>(index)] == &object;
}

// Makes a static or kinematic object active for the coming step. Bullet skips a pair when neither
// side is active, so without this a moved object would miss its contacts with sleeping ones.
void BulletWorld::Wake(btCollisionObject& object) {
    if (object.getActivationState() != ISLAND_SLEEPING)
        return;  // already listed, or a dynamic body
    object.forceActivationState(ACTIVE_TAG);
    if (IsListedAwake(object))
        return;  // put to sleep by hand since it was listed
    object.setUserIndex3(static_cast<int>(awake_.size()));
    awake_.push_back(&object);
}

void BulletWorld::Unwake(btCollisionObject& object) {
    if (IsListedAwake(object))
        awake_[static_cast<std::size_t>(object.getUserIndex3())] = nullptr;
    object.setUserIndex3(-1);
}

void BulletWorld::SleepAwake() {
    for (btCollisionObject* object : awake_) {
        if (object == nullptr)
            continue;  // left the world
        object->setUserIndex3(-1);
        if (!object->isStaticOrKinematicObject())
            continue;  // turned dynamic since
        object->forceActivationState(ISLAND_SLEEPING);
        if (btRigidBody* b = btRigidBody::upcast(object)) {
            // Bullet doesn't work out a sleeping kinematic body's velocity again, so the last
            // value would stay and push whatever touches the resting body.
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    awake_.clear();
}

// ---- lists ----------------------------------------------------------------------------

std::size_t BulletWorld::WatchIndex(const Transform& transform) const {
    // Flags live side by side in changed_, so the distance from its start is the index. The
    // transform must be watched, as a null flag has no index.
    return static_cast<std::size_t>(transform.ChangeFlag() - changed_.data());
}

std::size_t BulletWorld::WatchOf(Transform& transform) {
    if (transform.ChangeFlag() != nullptr)
        return WatchIndex(transform);
    const std::uint8_t* before = changed_.data();
    watches_.push_back({&transform, nullptr, nullptr});
    changed_.push_back(0);
    // If the array stayed in place, only the new transform needs its pointer. If it moved, every
    // pointer handed out earlier is stale and is set again.
    if (changed_.data() == before) {
        transform.SetChangeFlag(&changed_.back());
    } else {
        for (std::size_t i = 0; i < watches_.size(); ++i)
            watches_[i].transform->SetChangeFlag(&changed_[i]);
    }
    return watches_.size() - 1;
}

// Colliders on one object share a watch entry and are chained through nextWatched, with the newest
// at the head.
void BulletWorld::Watch(ColliderProxy& proxy) {
    WatchEntry& entry = watches_[WatchOf(proxy.collider->Owner().GetTransform())];
    proxy.nextWatched = entry.colliders;
    entry.colliders = &proxy;
    proxy.watched = true;
}

void BulletWorld::Unwatch(ColliderProxy& proxy) {
    if (!proxy.watched)
        return;
    const std::size_t index = WatchIndex(proxy.collider->Owner().GetTransform());
    // Following the address of each link lets the head and the later entries be unhooked in the
    // same way.
    ColliderProxy** link = &watches_[index].colliders;
    while (*link != &proxy)
        link = &(*link)->nextWatched;
    *link = proxy.nextWatched;
    proxy.nextWatched = nullptr;
    proxy.watched = false;
    ReleaseWatch(index);
}

void BulletWorld::Watch(BodyProxy& body) {
    watches_[WatchOf(body.rigidbody->Owner().GetTransform())].body = &body;
}

void BulletWorld::Unwatch(BodyProxy& body) {
    const std::size_t index = WatchIndex(body.rigidbody->Owner().GetTransform());
    watches_[index].body = nullptr;
    ReleaseWatch(index);
}

// Drops a watch once neither a body nor a collider uses it, by moving the last one into its slot.
// Releasing index 1 of 5 puts watch 4 there.
void BulletWorld::ReleaseWatch(std::size_t index) {
    if (watches_[index].body != nullptr || watches_[index].colliders != nullptr)
        return;
    watches_[index].transform->SetChangeFlag(nullptr);
    if (index + 1 != watches_.size()) {
        watches_[index] = watches_.back();
        // The flag travels with its watch, so a change not yet synced isn't lost.
        changed_[index] = changed_.back();
        watches_[index].transform->SetChangeFlag(&changed_[index]);
    }
    watches_.pop_back();
    changed_.pop_back();
}

// Reinsert calls this for bodies that may be listed already; the index check keeps each in the
// list once.
void BulletWorld::AddDynamic(BodyProxy& body) {
    if (body.dynamicIndex != kNotDynamic)
        return;
    body.dynamicIndex = dynamic_.size();
    dynamic_.push_back(&body);
}

void BulletWorld::RemoveDynamic(BodyProxy& body) {
    if (body.dynamicIndex == kNotDynamic)
        return;
    const std::size_t index = std::exchange(body.dynamicIndex, kNotDynamic);
    // The last body fills the gap, so removal takes constant time but changes the order: taking A
    // from A, B, C leaves C, B, with C's index set to 0.
    BodyProxy* last = dynamic_.back();
    dynamic_.pop_back();
    if (index == dynamic_.size())
        return;
    dynamic_[index] = last;
    last->dynamicIndex = index;
}

}  // namespace engine
