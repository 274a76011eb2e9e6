// Steering: the held finger's horizontal place on the screen sets the character's
// sideways place, every frame, without smoothing. The band between 10 % and 90 % of
// the screen width maps to x from 0 to the span of _minMaxX. The band is set at
// creation from the screen width and set again at the first tick after the width
// changed (a phone turned, a window resized), so the finger's place on the screen
// always means the same place across the track.
#pragma once

#include "engine/scene/Component.h"

class PlayerController;

class InputController : public engine::Component {
    ENGINE_COMPONENT(InputController)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("_minMaxX", _minMaxX, engine::Bounds{-1000.f, 1000.f});
    }

    // The last sideways target computed.
    engine::Vec3 moveVector{};

    // The steering band in screen pixels (left and right edge) and the sideways span,
    // for tools that steer by pointer as a person would.
    engine::Vec2 Band() const { return _ofsset; }
    float Span() const { return _minMaxX.y - _minMaxX.x; }

protected:
    void OnCreate() override;
    void OnTick(float dt) override;

private:
    // _screnWidth from the screen, and the band from it.
    void FitBand();

    engine::Vec2 _minMaxX{0.f, 0.f};
    engine::Vec2 _ofsset{0.1f, 0.9f};
    engine::Handle<PlayerController> _player;  // reads null once it is destroyed
    std::int32_t _screnWidth = 0;
};
