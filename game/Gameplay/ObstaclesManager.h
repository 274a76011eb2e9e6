// Hands each wall its set from the obstacle settings. The last manager created is
// the Instance; it reads as null once that manager is gone.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/Gameplay/ObstaclesSettings.h"

class Obstacle;

class ObstaclesManager : public engine::Component {
    ENGINE_COMPONENT(ObstaclesManager)

    void Reflect(engine::FieldVisitor& v) override { v.Field("_settings", _settings); }
    void Validate(engine::ValidationReport& report) const override;

    static ObstaclesManager* Instance() { return instance_.Get(); }
    void SetUp(Obstacle& obst);

protected:
    void OnCreate() override { instance_ = this; }

private:
    ObstaclesSettings* _settings = nullptr;
    static inline engine::Handle<ObstaclesManager> instance_;
};
