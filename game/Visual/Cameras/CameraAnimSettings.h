// How a camera rig moves to a target: durations and eases of the move and of the
// rotation, and whether the move rotates at all. A plain record that content can
// author as part of other data.
#pragma once

#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Ranges.h"
#include "engine/tween/Ease.h"

namespace TELO::Visual::Cameras {

struct CameraAnimSettings {
    // Seconds of the move (sensible from 0 to 10).
    float moveTime = 0.f;
    // Seconds of the rotation (sensible from 0 to 10).
    float rotationTime = 0.f;
    engine::Ease moveEase = engine::Ease::Unset;
    engine::Ease rotationEase = engine::Ease::Unset;
    bool hasRotationData = false;

    CameraAnimSettings() = default;
    CameraAnimSettings(float moveTime, engine::Ease moveEase)
        : moveTime(moveTime), moveEase(moveEase) {}
    CameraAnimSettings(float moveTime, engine::Ease moveEase, float rotationTime,
                       engine::Ease rotationEase)
        : moveTime(moveTime),
          rotationTime(rotationTime),
          moveEase(moveEase),
          rotationEase(rotationEase),
          hasRotationData(true) {}

    void Reflect(engine::FieldVisitor& v) {
        v.Field("moveTime", moveTime, engine::ranges::kDelay);
        v.Field("rotationTime", rotationTime, engine::ranges::kDelay);
        v.Field("moveEase", moveEase);
        v.Field("rotationEase", rotationEase);
        v.Field("hasRotationData", hasRotationData);
    }
};

}  // namespace TELO::Visual::Cameras
