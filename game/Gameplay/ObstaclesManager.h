// Hands each wall its set from the obstacle settings. The last manager created is
// the Instance; it reads as null once that manager is gone. Like a scene
// singleton's, the Instance is the current session's (SessionContext.h): a
// manager is the Instance of the session whose scene created it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/Gameplay/ObstaclesSettings.h"

class Obstacle;

class ObstaclesManager : public engine::Component {
    ENGINE_COMPONENT(ObstaclesManager)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_settings", _settings, engine::kRequired);
    }

    static ObstaclesManager* Instance();
    void SetUp(Obstacle& obst);

protected:
    void OnCreate() override;

private:
    ObstaclesSettings* _settings = nullptr;
};
