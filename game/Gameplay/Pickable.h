// Base of everything that acts when the character passes through its trigger
// volume: the pickup acts (PickUp), then its object is removed _destrTime seconds later.
// PickedUp is raised after each PickUp, with the pickup (a clothing piece, a tool,
// the final block or the fire).
#pragma once

#include "engine/reflect/Ranges.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Tag.h"

class Pickable : public engine::Component {
    ENGINE_COMPONENT(Pickable)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_destrTime", _destrTime, engine::ranges::kDelay);
    }

    static constexpr engine::TagId kPlayerTag = engine::MakeTag("Player");

    static inline engine::Event<Pickable&> PickedUp;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    // Starts the removal of the pickup's object; subclasses act first, then call this.
    virtual void PickUp();

    float _destrTime = 0.f;

private:
    engine::Routine Destruction(float time);
};
