// Placement of a scene object: local position, rotation and scale relative to
// the parent, and the derived world placement.
//
// World values are computed on demand and cached; a local change marks the
// transform and its descendants dirty. Invariant: a dirty transform has only
// dirty descendants, so marking stops early. The world matrix waits until it is
// asked for (a parent's is, by its children's world values): most transforms
// that move each frame are read for their position and rotation alone.
// WorldVersion() changes whenever the world placement may have changed, which
// lets systems such as physics notice writes by game code without callbacks.
// The world scale is the "lossy" product of local scales (exact without rotated
// non-uniform scales).
#pragma once

#include <cstdint>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

namespace engine {

class SceneObject;

class Transform final : public Object {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;

    SceneObject& Owner() const { return *owner_; }
    std::string_view LogName() const override;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat r);
    Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    Quat Rotation() const;
    void SetRotation(Quat r);
    void SetPositionAndRotation(Vec3 p, Quat r);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    // Turns the forward axis towards a world point, keeping `up` as the up direction.
    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

    // Hierarchy, shared with the owning scene object.
    Transform* Parent() const;
    // Moves the object under `parent` (null: to the scene root) as its last child.
    // worldPositionStays keeps the world placement; otherwise the local values stay.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform& GetChild(std::size_t index) const;

    std::uint32_t WorldVersion() const { return version_; }
    // Changes whenever the local position, rotation or scale is set: what changes
    // the placement relative to the parent, and nothing above.
    std::uint32_t LocalVersion() const { return localVersion_; }
    // Changes whenever the local scale is set.
    std::uint32_t LocalScaleVersion() const { return scaleVersion_; }
    // A watcher's flag: a system that follows many transforms (the physics) may
    // give a transform a byte of its own, which the transform sets to 1 whenever
    // WorldVersion changes, and then scan its packed flags instead of reading every
    // transform. One watcher per transform; null when unwatched.
    std::uint8_t* ChangeFlag() const { return changeFlag_; }
    void SetChangeFlag(std::uint8_t* flag) { changeFlag_ = flag; }
    // Called by the hierarchy when the parent changes.
    void MarkWorldDirty();

private:
    void UpdateWorld() const;

    SceneObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::One();

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 lossyScale_ = Vec3::One();
    mutable Mat4 localToWorld_{};
    mutable bool matrixStale_ = true;  // the world values are newer than localToWorld_
    std::uint32_t version_ = 1;
    std::uint32_t localVersion_ = 1;
    std::uint32_t scaleVersion_ = 1;
    std::uint8_t* changeFlag_ = nullptr;
};

}  // namespace engine
