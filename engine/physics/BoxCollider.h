// A box collider: edge lengths `size` around `center`, in the object's local space.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)

    void Reflect(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    Vec3 Size() const { return size; }
    void SetSize(Vec3 value);

private:
    Vec3 size = Vec3::One();
};

}  // namespace engine
