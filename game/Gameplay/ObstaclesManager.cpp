/*
 * Matches a wall to its set by the name of its object and hands the set back through
 * Obstacle::SetUp. Without settings or a match it logs an error and the wall stays without a set.
 */
#include "game/Gameplay/ObstaclesManager.h"

#include "engine/platform/Log.h"
#include "game/Gameplay/Obstacle.h"

void ObstaclesManager::Validate(engine::ValidationReport& report) const {
    report.Require("_settings", _settings);
}

void ObstaclesManager::SetUp(Obstacle& obst) {
    const std::string& name = obst.Owner().Name();
    const ObstacleSet* set = _settings != nullptr ? _settings->GetSet(name) : nullptr;
    if (set != nullptr) {
        obst.SetUp(*set);
    } else {
        engine::Log::Error("no set for " + name + " was created");
    }
}
