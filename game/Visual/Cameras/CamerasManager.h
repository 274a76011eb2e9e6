// The camera registry: camera rigs register on creation and are looked up by id
// or by type, the first registered match winning.
//
// A rig stays registered for the rest of the scene; a destroyed one is passed
// over by the lookups, which never hand out a destroyed rig. Lookups with no
// match return null and log nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "game/Common/SceneSingleton.h"
#include "game/Visual/Cameras/CameraTypes.h"

namespace TELO::Visual::Cameras {

class CameraUnit;

class CamerasManager : public SceneSingleton<CamerasManager> {
    ENGINE_COMPONENT(CamerasManager)

    // Appends the unit (no duplicate check).
    void AddCameraUnit(CameraUnit* cameraUnit);
    CameraUnit* GetCameraById(std::int32_t id) const;
    CameraUnit* GetCameraByType(CameraTypes type) const;

private:
    std::vector<engine::Handle<CameraUnit>> _cameras;
};

}  // namespace TELO::Visual::Cameras
