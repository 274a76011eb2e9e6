// The fire that follows the character along the track; touching the character
// loses the level. Its direct children are the parts that shrink under the foam.
//
// The fire keeps advancing when a level ends another way (a wall with nothing to
// take, a debug button). So that it cannot end an ended level a second time, it
// listens to GameManager::LevelFinished and ignores the character until it is
// started or reset again.
//
// CaughtPlayer is raised when the fire has ended the level, right after the
// result was taken: it tells content why the level was lost (the result window's
// fire variant, the camera's look at the loss).
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Event.h"
#include "game/Common/IResetable.h"
#include "game/Gameplay/Pickable.h"

class FollowingFire : public Pickable, public IResetable {
    ENGINE_COMPONENT(FollowingFire)

    void StartMoving(float fireSpeed);
    void StopMoving();
    // Shrinks the fire to the share of steps left: scale (n - i) / n, or 0 at the end.
    void ScaleDown(int curClicks, int numofClicks);
    // Raised by ScaleDown once the shrink has begun: the steps done and the steps in all.
    static inline engine::Event<int, int> ScaledDown;
    void ResetObj() override;

    static inline engine::Event<> CaughtPlayer;

    // The fire beside the level in play: the first FollowingFire under the level
    // controller's object outside the level pivot (whose level is not searched), or
    // null. For presentation that follows the fire (wall signs, the heat edge).
    static FollowingFire* BesideTheLevel();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void PickUp() override;

private:
    void OnLevelFinished(bool win, int place, int level);
    engine::Routine UpdateFire(float fireSpeed);

    engine::Transform* _transfrom = nullptr;
    bool _levelEnded = false;
};
