/*
 * Converts between screen pixels and world space, builds the view and projection matrices, and
 * lists a scene's enabled cameras for drawing. The conversions and the projection all rest on
 * TanHalfFieldOfView, so picking and drawing agree on the widened field of view. Enabling and
 * disabling enter and remove the camera in a per-scene list, which Main searches and RenderOrder
 * expands with each base camera's overlays.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/Device.h"
#include "engine/reflect/Ranges.h"
#include "engine/scene/EnabledComponents.h"

namespace engine {
namespace {

const TagId kMainCameraTag = MakeTag("MainCamera");

}  // namespace

void Camera::Reflect(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView_, Bounds{1.f, 179.f});  // degrees
    v.Field("nearClip", nearClip_, Bounds{0.001f, 100000.f});  // units
    v.Field("farClip", farClip_, Bounds{0.01f, 1000000.f});
    v.Field("aspect", aspect_, Bounds{0.f, 100.f});  // 0: the screen's
    v.Field("keepWidthBelowAspect", keepWidthBelowAspect_, Bounds{0.f, 1.f});
    v.Field("renderType", renderType_);
    v.Field("stack", stack_);
    v.Field("cullingMask", cullingMask_, Bounds{INT32_MIN, INT32_MAX});  // any 32 layer bits
    v.Field("eventMask", eventMask_, Bounds{INT32_MIN, INT32_MAX});      // any 32 layer bits
}

float Camera::Aspect() const {
    if (aspect_ > 0.f)
        return aspect_;
    // A screen of zero height gives an aspect of 1 instead of a division by zero.
    const int h = Screen::Height();
    return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.f;
}

float Camera::TanHalfFieldOfView() const {
    const float aspect = Aspect();
    // The inputs are compared with those of the last result, so the setters and a resized screen
    // need no explicit reset of the cache.
    if (tanFor_[0] == fieldOfView_ && tanFor_[1] == aspect && tanFor_[2] == keepWidthBelowAspect_)
        return tanHalf_;
    // Dividing by 360 halves the angle and converts it to radians at once: 60 degrees gives tan 30
    // = 0.577.
    const float authored = std::tan(fieldOfView_ * std::numbers::pi_v<float> / 360.f);
    // The width seen goes with tangent times aspect, so a narrower screen needs the tangent raised
    // by the same ratio. With 0.5625 kept and an aspect of 0.45 the factor is 1.25: 0.577 becomes
    // 0.722, about 71.6 degrees.
    tanHalf_ = keepWidthBelowAspect_ > 0.f && aspect < keepWidthBelowAspect_
                   ? authored * keepWidthBelowAspect_ / aspect
                   : authored;
    tanFor_[0] = fieldOfView_;
    tanFor_[1] = aspect;
    tanFor_[2] = keepWidthBelowAspect_;
    return tanHalf_;
}

float Camera::FieldOfView() const {
    return std::atan(TanHalfFieldOfView()) * 360.f / std::numbers::pi_v<float>;
}

// The result has z = 1 and is not of unit length, so scaling it by a depth gives a point at that
// depth along the view axis, not at that distance.
Vec3 Camera::ViewDirection(Vec2 p) const {
    const float w = static_cast<float>(std::max(Screen::Width(), 1));
    const float h = static_cast<float>(std::max(Screen::Height(), 1));
    const float ndcX = 2.f * p.x / w - 1.f;
    const float ndcY = 2.f * p.y / h - 1.f;
    const float t = TanHalfFieldOfView();
    return {ndcX * t * Aspect(), ndcY * t, 1.f};
}

Ray Camera::ScreenPointToRay(Vec2 screenPoint) const {
    const Transform& t = GetTransform();
    const Vec3 view = ViewDirection(screenPoint);
    const Quat r = t.Rotation();
    return {t.Position() + r * (view * nearClip_), (r * view).Normalized()};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screenPoint, float depth) const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * (ViewDirection(screenPoint) * depth);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = GetTransform();
    const Vec3 view = t.Rotation().Inverse() * (world - t.Position());
    // A point level with the camera would divide by about zero. One behind it passes this test and
    // returns a negative z with mirrored x and y, so check z before using the pixels.
    if (std::fabs(view.z) < 1e-6f)
        return {0.f, 0.f, view.z};
    const float tanHalf = TanHalfFieldOfView();
    const float ndcX = view.x / (view.z * tanHalf * Aspect());
    const float ndcY = view.y / (view.z * tanHalf);
    return {(ndcX + 1.f) * 0.5f * static_cast<float>(Screen::Width()),
            (ndcY + 1.f) * 0.5f * static_cast<float>(Screen::Height()), view.z};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale keeps a scaled parent from stretching the view.
    return Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(FieldOfView(), Aspect(), nearClip_, farClip_);
}

void Camera::OnEnable() {
    EnabledComponents<Camera>::Of(GetScene()).Add(this);
}

void Camera::OnDisable() {
    EnabledComponents<Camera>::Of(GetScene()).Remove(this);
}

Camera* Camera::Main(Scene& scene) {
    for (Camera* c : AllEnabled(scene)) {
        if (c->Owner().CompareTag(kMainCameraTag))
            return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllEnabled(Scene& scene) {
    return EnabledComponents<Camera>::Of(scene).Items();
}

void Camera::RenderOrder(Scene& scene, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* base : AllEnabled(scene)) {
        if (base->renderType_ != CameraRenderType::Base)
            continue;
        out.push_back(base);
        for (const Handle<Camera>& entry : base->stack_) {
            // An entry may resolve to null or to a camera that is switched off; an overlay listed
            // in two stacks is drawn once for each.
            Camera* overlay = entry.Get();
            if (overlay != nullptr && overlay->renderType_ == CameraRenderType::Overlay &&
                overlay->IsActiveAndEnabled())
                out.push_back(overlay);
        }
    }
}

void Camera::ReserveForCopies(Scene& scene, std::size_t copies) const {
    EnabledComponents<Camera>::Of(scene).Reserve(copies);
}

}  // namespace engine
