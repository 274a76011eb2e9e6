// A perspective camera: field of view, clip planes, aspect, screen-point rays and
// screen-to-world points, and the render type and overlay stack of the pipeline.
//
// Screen points are in pixels with the origin at the bottom-left of the screen
// (Screen::Width x Screen::Height); the camera covers the whole screen. View
// space looks along the camera's forward axis. The aspect follows the screen
// (width over height) unless one is set. The field of view is vertical; with
// `keepWidthBelowAspect` set, on a screen narrower than that aspect the camera
// widens its vertical field of view so that it sees as wide as at that aspect
// (tall phones see more above and below, not less at the sides), and
// FieldOfView() is the widened one. Enabled cameras are listed per scene in
// the order they were enabled; Main() is the first enabled one whose object is
// tagged "MainCamera". Drawing: every enabled base camera draws in that order,
// each followed by the enabled overlay cameras of its stack; an overlay camera
// draws only through a base camera's stack, and a stack entry that is not an
// overlay camera is skipped. A camera draws the objects whose layer is in its
// culling mask (bit i for layer i; all layers by default), so an overlay camera
// can show result effects on their own layer over the gameplay view. The pointer's
// hit test through the main camera sees only colliders on layers of its event mask
// (all layers by default), so a surface far behind can catch the pointer where only
// the layers that matter to the pointer lie in front of it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Ray.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraRenderType : std::int32_t { Base = 0, Overlay = 1 };
ENGINE_ENUM(CameraRenderType, Base, Overlay)

class Camera : public Component {
    ENGINE_COMPONENT(Camera)

    void Reflect(FieldVisitor& v) override;

    void ReserveForCopies(Scene& scene, std::size_t copies) const override;

    // The vertical field of view in force, in degrees (widened on narrow screens, above).
    float FieldOfView() const;
    // The authored vertical field of view.
    float AuthoredFieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float KeepWidthBelowAspect() const { return keepWidthBelowAspect_; }
    void SetKeepWidthBelowAspect(float aspect) { keepWidthBelowAspect_ = aspect; }
    float NearClip() const { return nearClip_; }
    void SetNearClip(float d) { nearClip_ = d; }
    float FarClip() const { return farClip_; }
    void SetFarClip(float d) { farClip_ = d; }
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.f; }

    CameraRenderType RenderType() const { return renderType_; }
    void SetRenderType(CameraRenderType type) { renderType_ = type; }
    std::uint32_t CullingMask() const { return static_cast<std::uint32_t>(cullingMask_); }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = static_cast<std::int32_t>(mask); }
    bool Sees(int layer) const { return ((CullingMask() >> layer) & 1u) != 0; }
    std::uint32_t EventMask() const { return static_cast<std::uint32_t>(eventMask_); }
    void SetEventMask(std::uint32_t mask) { eventMask_ = static_cast<std::int32_t>(mask); }
    // Overlay cameras drawn over this base camera, in order.
    std::vector<Handle<Camera>>& Stack() { return stack_; }
    const std::vector<Handle<Camera>>& Stack() const { return stack_; }

    // The ray from the near plane through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    // The world point at `depth` units along the view axis under a screen point.
    Vec3 ScreenToWorldPoint(Vec2 screenPoint, float depth) const;
    // Screen pixels (x, y) and depth along the view axis (z) of a world point.
    Vec3 WorldToScreenPoint(Vec3 world) const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    static Camera* Main(Scene& scene);
    // Enabled cameras of a scene in the order they were enabled.
    static const std::vector<Camera*>& AllEnabled(Scene& scene);
    // The cameras to draw this frame, in drawing order (see above); `out` is cleared first.
    static void RenderOrder(Scene& scene, std::vector<Camera*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 ViewDirection(Vec2 screenPoint) const;
    // tan of half the vertical field of view in force.
    float TanHalfFieldOfView() const;

    float fieldOfView_ = 60.f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.f;
    float aspect_ = 0.f;  // 0: follow the screen
    // Width over height below which the width seen is kept (0: never; 9:16 is 0.5625;
    // sensible from 0.3 to 1).
    float keepWidthBelowAspect_ = 0.f;
    CameraRenderType renderType_ = CameraRenderType::Base;
    std::int32_t cullingMask_ = -1;  // every layer
    std::int32_t eventMask_ = -1;    // every layer
    std::vector<Handle<Camera>> stack_;
    // TanHalfFieldOfView of the inputs it was last worked out from.
    mutable float tanFor_[3] = {-1.f, -1.f, -1.f};  // field of view, aspect, keepWidth
    mutable float tanHalf_ = 0.f;
};

}  // namespace engine
