// Swaps the level in the scene: clears the old level's copy, resets the scene's
// resettable objects and builds the new level's copy under the level pivot,
// telling LevelBuilt with the copy (services set storage aside for what its
// content can ask of them in play).
#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "game/Common/SceneSingleton.h"
#include "game/Core/Levels/LevelsSetting.h"

class LevelController : public SceneSingleton<LevelController> {
    ENGINE_COMPONENT(LevelController)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_levelPivot", _levelPivot, engine::kRequired);
    }

    // ClearLvl, ResetObjects and BuildLevel in that order, then "Lvl Setup finished".
    void SetUpLevel(TELO::Core::Levels::LevelsSetting* levelSettings);
    void ClearLvl();
    void ResetObjects();
    void BuildLevel(TELO::Core::Levels::LevelsSetting* levelSettings);

    engine::Transform* LevelPivot() const { return _levelPivot.Get(); }

    // The level's copy, just built (before "Lvl built").
    static inline engine::Event<engine::SceneObject&> LevelBuilt;

private:
    engine::Handle<engine::Transform> _levelPivot;
};
