/*
 * Resolves a wall's name to its set by a linear substring search in authored order.
 */
#include "game/Gameplay/ObstaclesSettings.h"

#include "engine/scene/SceneObject.h"

const ObstaclesSettings::ObstacleSet* ObstaclesSettings::GetSet(std::string_view name) const {
    for (const ObstacleSet& set : _obstacles) {
        // Order matters when one template name contains another: with "Wall" listed before
        // "WallBig", a wall named "WallBig 1" gets the set of "Wall".
        if (set.prefab != nullptr && name.find(set.prefab->Name()) != std::string_view::npos)
            return &set;
    }
    return nullptr;
}
