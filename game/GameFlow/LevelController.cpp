/*
 * Replaces the level in a fixed order: the old copy goes and clearable components are cleared,
 * resettable ones return to their start, then the new copy is built and announced. The pivot is
 * the shared anchor of removal and building.
 */
#include "game/GameFlow/LevelController.h"

#include <vector>

#include "engine/platform/Log.h"
#include "game/Common/IClearable.h"
#include "game/Common/IResetable.h"

void LevelController::SetUpLevel(TELO::Core::Levels::LevelsSetting* levelSettings) {
    ClearLvl();
    ResetObjects();
    BuildLevel(levelSettings);
    engine::Log::Info("Lvl Setup finished");
}

void LevelController::ClearLvl() {
    engine::Log::Info("Lvl cleared");
    engine::Transform* pivot = _levelPivot.Get();
    // Only child 0 is removed, so the pivot must hold nothing but the one level copy.
    if (pivot != nullptr && pivot->ChildCount() > 0)
        GetScene().Destroy(pivot->GetChild(0).Owner());
    std::vector<IClearable*> clearables;
    GetScene().FindComponents(clearables);
    for (IClearable* c : clearables)
        c->Clear();
}

void LevelController::ResetObjects() {
    engine::Log::Info("Lvl objects reset");
    std::vector<IResetable*> resetables;
    GetScene().FindComponents(resetables);
    for (IResetable* r : resetables)
        r->ResetObj();
}

void LevelController::BuildLevel(TELO::Core::Levels::LevelsSetting* levelSettings) {
    engine::Transform* pivot = _levelPivot.Get();
    engine::SceneObject* prefab = levelSettings != nullptr ? levelSettings->LevelPrefab() : nullptr;
    // A null setting, as an empty level list gives, ends here with an error and without LevelBuilt
    // being raised.
    if (prefab == nullptr || pivot == nullptr) {
        engine::Log::Error(
            prefab == nullptr ? "no level template to build" : "no level pivot to build under",
            this);
        return;
    }
    LevelBuilt.Raise(GetScene().Instantiate(*prefab, &pivot->Owner()));
    engine::Log::Info("Lvl built");
}
