// A wall with hit points. While the character is in solid contact with it, the
// character strikes it every hitDelay seconds; at 0 hit points or below it plays
// the final blow, waits the tool's breaking time, flies apart, spends the tool and
// disappears. A wall of a set that destroys equipment takes a clothing set at each
// touch. The wall finds its set by name through the ObstaclesManager, one frame
// after creation or at its first contact, whichever comes first.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "game/Gameplay/ObstaclesSettings.h"

namespace engine {
class TextLabel;
}

class Obstacle : public engine::Component {
    ENGINE_COMPONENT(Obstacle)

    // Takes a set: hit points from it, shown on the wall's first text label.
    void SetUp(const ObstacleSet& set);

    int CurrentHp() const { return _curHp; }
    const ObstacleSet* Set() const { return _set; }

    // Raised at every blow, once the label shows the hit points left (the wall and
    // the blow's damage), and when the wall flies apart, once its collider is off.
    static inline engine::Event<Obstacle&, int> WallHit;
    static inline engine::Event<Obstacle&> WallBroken;

protected:
    void OnCreate() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine SetUp();
    engine::Routine StartHitting();
    engine::Routine WaitdestTime();
    void EnsureSetUp();
    void DamageWall(int damage);
    void DestroyObstacle();
    void ShowHp(const std::string& text) const;

    const ObstacleSet* _set = nullptr;
    engine::Handle<engine::TextLabel> _text;
    std::int32_t _curHp = 0;
    engine::RoutineHandle _hitting;
};
