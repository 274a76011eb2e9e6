/*
 * Turns local placement into cached world placement on demand. Setters store a local value, raise
 * version counters and mark the subtree dirty; world getters first run UpdateWorld, which pulls
 * from the parent chain and clears the flag. World setters convert their argument into the
 * parent's space and go through the local setters, so every write takes the same marking path. The
 * hierarchy itself belongs to the owner object.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace engine {

std::string_view Transform::LogName() const {
    return owner_->Name();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++localVersion_;
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quat r) {
    localRotation_ = r.Normalized();
    ++localVersion_;
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    ++localVersion_;
    ++scaleVersion_;
    MarkWorldDirty();
}

Vec3 Transform::Position() const {
    UpdateWorld();
    return worldPosition_;
}

Quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

Vec3 Transform::LossyScale() const {
    UpdateWorld();
    return lossyScale_;
}

const Mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    // Checked after UpdateWorld, which sets matrixStale_ whenever it recomputes, so a change
    // anywhere above also rebuilds this matrix.
    if (matrixStale_) {
        const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        const Transform* parent = Parent();
        localToWorld_ = parent != nullptr ? parent->LocalToWorld() * local : local;
        matrixStale_ = false;
    }
    return localToWorld_;
}

void Transform::SetPosition(Vec3 p) {
    const Transform* parent = Parent();
    // With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as local (14 - 10)
    // / 2 = 2.
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat r) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent != nullptr ? parent->Rotation().Inverse() * r : r);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    const Vec3 dir = worldPoint - Position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (IsNearlyZero(dir))
        return;
    SetRotation(Quat::LookRotation(dir, up));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    UpdateWorld();
    // Undo translation, rotation and scale in turn; exact for the lossy scale model.
    const Vec3 local = worldRotation_.Inverse() * (world - worldPosition_);
    // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    return {safeDiv(local.x, lossyScale_.x), safeDiv(local.y, lossyScale_.y),
            safeDiv(local.z, lossyScale_.z)};
}

Transform* Transform::Parent() const {
    SceneObject* parent = owner_->Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent != nullptr ? &parent->Owner() : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const {
    return owner_->ChildCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    // `index` must be below ChildCount(): Child gives null past the end.
    return owner_->Child(index)->GetTransform();
}

void Transform::MarkWorldDirty() {
    // Version and flag change before the early return, so a watcher also notices writes to a
    // transform that is already dirty.
    ++version_;
    if (changeFlag_ != nullptr)
        *changeFlag_ = 1;
    if (dirty_)
        return;  // descendants are already dirty
    dirty_ = true;
    for (SceneObject* child : owner_->Children())
        child->GetTransform().MarkWorldDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_)
        return;
    const Transform* parent = Parent();
    if (parent == nullptr) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        lossyScale_ = localScale_;
    } else {
        // Must come first: LocalToWorld brings the parent up to date, which lets the next lines
        // read its cached rotation and scale directly.
        const Mat4& pm = parent->LocalToWorld();
        worldPosition_ = pm.TransformPoint(localPosition_);
        worldRotation_ = (parent->worldRotation_ * localRotation_).Normalized();
        lossyScale_ = Scale(parent->lossyScale_, localScale_);
    }
    dirty_ = false;
    matrixStale_ = true;
}

}  // namespace engine
