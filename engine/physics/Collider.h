// Base of the collider components: a solid or trigger volume on a scene object.
//
// Guarantees: an enabled collider on an active object is in its scene's physics
// world (PhysicsWorld) from its enable hook to its disable hook, so contacts and
// queries see it exactly then. Its layer is its object's layer (a layer changed
// while touching silences the pair's reports at once; the bodies keep pushing
// each other until they part). Its attached body is the first enabled Rigidbody
// on its object or an ancestor, looked up when it enters the world, when a body
// comes or goes and when its transform is written; without one it is static.
// Sizes are in the object's local space, scaled by its lossy scale (absolute
// values); `center` is a local offset. Changing a field through a setter
// rebuilds the collider's part of the world.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
struct ColliderProxy;

// A collider's volume in its object's local space, before scaling.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center{};
    Vec3 size = Vec3::One();  // box: full edge lengths
    float radius = 0.5f;      // sphere and capsule
    float height = 2.f;       // capsule: end to end, caps included
    int direction = 1;        // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    void Reflect(FieldVisitor& v) override;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    Vec3 Center() const { return center; }
    void SetCenter(Vec3 value);
    // Null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    virtual ColliderShape Shape() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Called by the setters of the concrete colliders.
    void ShapeChanged();

private:
    friend class BulletWorld;

    bool isTrigger = false;
    Vec3 center{};
    std::unique_ptr<ColliderProxy> proxy_;  // while in the world
};

}  // namespace engine
