/*
 * Keeps handles to camera rigs in the order they registered and finds one by a linear search from
 * the front.
 */
#include "game/Visual/Cameras/CamerasManager.h"

#include "game/Visual/Cameras/CameraUnit.h"

namespace TELO::Visual::Cameras {

void CamerasManager::AddCameraUnit(CameraUnit* cameraUnit) {
    _cameras.emplace_back(cameraUnit);
}

CameraUnit* CamerasManager::GetCameraById(std::int32_t id) const {
    for (const auto& entry : _cameras) {
        // A destroyed rig's handle gives null and is skipped. Rigs with equal names share an id,
        // so the later one is found only once the earlier is gone.
        if (CameraUnit* unit = entry.Get(); unit != nullptr && unit->Id() == id)
            return unit;
    }
    return nullptr;
}

CameraUnit* CamerasManager::GetCameraByType(CameraTypes type) const {
    for (const auto& entry : _cameras) {
        if (CameraUnit* unit = entry.Get(); unit != nullptr && unit->CameraType() == type)
            return unit;
    }
    return nullptr;
}

}  // namespace TELO::Visual::Cameras
