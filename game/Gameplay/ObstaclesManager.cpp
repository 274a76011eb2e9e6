/*
 * Connects walls to their settings by object name: OnCreate registers this manager in the session
 * context, Instance reads it back from there, and SetUp searches the settings with the wall's name
 * and passes the set it finds to the wall.
 */
#include "game/Gameplay/ObstaclesManager.h"

#include "engine/context/SessionContext.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/Gameplay/Obstacle.h"

namespace {
// The session's last created manager.
struct LatestManager {
    engine::Handle<ObstaclesManager> manager;
};
}  // namespace

ObstaclesManager* ObstaclesManager::Instance() {
    return engine::SessionContext::Current().Get<LatestManager>().manager.Get();
}

void ObstaclesManager::OnCreate() {
    GetScene().Context().Get<LatestManager>().manager = this;
}

void ObstaclesManager::SetUp(Obstacle& obst) {
    const std::string& name = obst.Owner().Name();
    // Missing settings and a name without a match take the same path: the error is logged and the
    // wall's own SetUp is not called.
    const ObstacleSet* set = _settings != nullptr ? _settings->GetSet(name) : nullptr;
    if (set != nullptr) {
        obst.SetUp(*set);
    } else {
        engine::Log::Error("no set for " + name + " was created");
    }
}
