// The steering hint of the first levels: "SLIDE" with arrows on the heads-up
// display, from the start of play on a level below `_firstLevels` until the
// player has slid a held finger `_slideToHide` reference pixels (of the 1080-wide
// reference screen) sideways from where it went down, or the level reaches its
// foam sequence or ends. A player who never steers sees it the whole level; one
// who steers sees it go as soon as it is understood. A frame reads the pointer
// and allocates nothing.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/GameFlow/LevelPlayWatch.h"

class SteerHint : public engine::Component {
    ENGINE_COMPONENT(SteerHint)

    void Reflect(engine::FieldVisitor& v) override;

    bool Showing() const { return showing_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(float dt) override;

private:
    void Show(bool on);

    engine::Handle<engine::SceneObject> _hint;
    std::int32_t _firstLevels = 1;
    float _slideToHide = 220.f;

    LevelPlayWatch play_;
    unsigned startsSeen_ = 0;
    bool showing_ = false;
    float downX_ = 0.f;  // where the held finger went down, in screen pixels
};
