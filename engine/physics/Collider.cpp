/*
 * Links a collider's life to the physics world: enabling creates its proxy there, disabling
 * removes it, and shape changes in between rebuild it. Without a proxy the setters only store
 * values, which the next enable picks up.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Reflect(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center, ranges::kWorldOffset);
}

void Collider::SetTrigger(bool value) {
    if (isTrigger == value)
        return;
    isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 value) {
    center = value;
    ShapeChanged();
}

// With a proxy the answer is the body the collider is attached to at present, which can lag behind
// a new parent until SyncIn. Otherwise the nearest enabled Rigidbody is searched for, starting at
// the collider's own object.
Rigidbody* Collider::AttachedRigidbody() const {
    if (proxy_ != nullptr)
        return proxy_->body != nullptr ? proxy_->body->rigidbody : nullptr;
    for (const SceneObject* o = &Owner(); o != nullptr; o = o->Parent()) {
        Rigidbody* rigidbody = o->GetComponent<Rigidbody>();
        if (rigidbody != nullptr && rigidbody->Enabled())
            return rigidbody;
    }
    return nullptr;
}

void Collider::ShapeChanged() {
    if (proxy_ != nullptr)
        GetScene().Extension<PhysicsWorld>().Bullet().RebuildCollider(*this);
}

void Collider::OnEnable() {
    GetScene().Extension<PhysicsWorld>().Bullet().AddCollider(*this);
}

void Collider::OnDisable() {
    GetScene().Extension<PhysicsWorld>().Bullet().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    GetScene().Extension<PhysicsWorld>().Forget(*this);
}

}  // namespace engine
