// The look of a wall's hit-point label: go or no-go, and out of the way once
// the wall is behind.
//
// It sits on the label object of a wall (the wall's first text label, whose text
// the wall writes) and colours it every frame by one rule: the character can
// get through the wall with what it holds now before the fire arrives. That is,
// running on from here to the wall (the fire gaining nothing while it runs: it
// falls behind by the speed difference) and standing there for every blow the
// wall still needs with the tool in hand (ceil(hit points / damage) blows
// hitDelay apart, then the tool's breaking time), the fire must still be more
// than kCatchGap units behind: the fire's reach (half its depth) and the
// character's radius, with a little to spare. A wall that takes clothing is go
// only when, besides, the character holds a complete set for it to take. Go
// shows `_goColor` and `_goMark`, no-go `_noGoColor` and `_noGoMark` (marks are
// optional children of the label, a tick or a cross kept `_markGap` units left
// of the number however many digits it has; other children, such as a thief
// wall's "FULL SET", show whenever the label does).
// The rule looks at one wall at a time and at nothing else on the way; a wall
// with no set yet (its label still shows the authored text) keeps the authored
// colour.
//
// The label and everything under it are hidden once the character has passed
// the wall (its centre beyond the wall's far face by `_passedBy`), once the wall
// is broken, and from the end of a level until the next one starts, so that a
// loss shows the character, not the numbers. Hidden means the label fully
// transparent (its text stays what the wall wrote) and its children inactive.
// A frame reads the character, the fire and the loadout; it allocates nothing
// and looks up no names (the wall and the fire are found once and kept).
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/GameFlow/LevelPlayWatch.h"

namespace engine {
class TextLabel;
}
class FollowingFire;
class Obstacle;

class ObstacleSign : public engine::Component {
    ENGINE_COMPONENT(ObstacleSign)

    void Reflect(engine::FieldVisitor& v) override;

    enum class Look { Authored, Go, NoGo, Hidden };
    Look Shown() const { return shown_; }

    // Whether the character gets through a wall of `hitPoints` with `damage` a
    // blow, blows `hitDelay` apart and `breakTime` from the final blow to the
    // breaking, when it is `distance` units from the wall and the fire `gap`
    // units behind it.
    static bool InTime(int hitPoints, int damage, float hitDelay, float breakTime, float distance,
                       float gap, float speed, float fireSpeed);

    static constexpr float kCatchGap = 1.2f;
    // A digit's and a mark's width in the game's font, as a share of the font size.
    static constexpr float kDigitWidth = 0.7f;
    static constexpr float kMarkWidth = 0.85f;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(float dt) override;

private:
    Look Decide();
    void Show(Look look);
    // Keeps the marks beside a number of `digits` digits.
    void PlaceMarks(int digits);

    engine::Color _goColor{0.41f, 0.94f, 0.68f, 1.f};
    engine::Color _noGoColor{1.f, 0.32f, 0.32f, 1.f};
    engine::Handle<engine::SceneObject> _goMark;
    engine::Handle<engine::SceneObject> _noGoMark;
    float _passedBy = 0.5f;
    float _markGap = 0.2f;

    engine::TextLabel* label_ = nullptr;
    engine::Color authored_{};
    engine::Handle<Obstacle> wall_;
    engine::Handle<FollowingFire> fire_;
    float nearZ_ = 0.f;  // the wall's faces along the track
    float farZ_ = 0.f;
    bool extentKnown_ = false;
    LevelPlayWatch play_;
    Look shown_ = Look::Authored;
    int digits_ = 0;  // of the number the marks were placed beside
};
