// What a blow on a wall and a wall's break look, sound and feel like, scaled by
// the blow's damage so that a sledgehammer reads heavier than a bare hand.
//
// At every blow (Obstacle::WallHit, when the damage lands): the wall flashes
// (its pieces' colours and glow pushed towards a warm white, then back over
// kFlashSeconds), its hit-point label punches up and trembles, a "−N" of the
// damage pops up from where the character strikes and rises as it fades, sparks
// fly there (`_sparks`, the spray effect), the camera kicks (`_shake`) from
// `_kickDamage` on, the hit clip plays varied (SoundManager::PlayVaried; lower
// and louder the heavier the blow) and the phone gives a light pulse. At a
// break (Obstacle::WallBroken, when the wall flies apart): the break clip, a
// heavy pulse and a kick of `_breakKick`. How heavy a blow is: 0 for damage 1,
// 1 from `_heavyDamage` on, logarithmic between (the axe's 5 is about half way).
//
// Colours are restored exactly: a flash that comes again on a wall still
// flashing keeps the colours it first found. The pop-up labels are the
// authored pool `_pops`, taken in turn. Up to kWalls walls flash at once (the
// oldest gives way); the lists are reserved at creation, so blows allocate
// nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class MeshRenderer;
class TextLabel;
class Transform;
}  // namespace engine
namespace TELO::Visual {
class VFXController;
namespace Cameras {
class CameraShake;
}
}  // namespace TELO::Visual
class Obstacle;

namespace TELO::Visual {

class BlowFeedback : public engine::Component {
    ENGINE_COMPONENT(BlowFeedback)

    void Reflect(engine::FieldVisitor& v) override;

    // How heavy a blow of that damage is, 0 to 1.
    float Heaviness(int damage) const;
    // The pop-ups shown so far and the text of the last (for tools that record them).
    int PopsShown() const { return popsShown_; }
    const std::string& LastPop() const { return popText_; }

    static constexpr int kWalls = 4;
    static constexpr float kFlashSeconds = 0.16f;
    static constexpr float kPopSeconds = 0.6f;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTick(float dt) override;

private:
    struct Piece {
        engine::Handle<engine::MeshRenderer> renderer;
        engine::Color color;
        float emission = 0.f;
    };
    struct Flash {
        engine::Handle<Obstacle> wall;
        std::vector<Piece> pieces;
        engine::Handle<engine::TextLabel> label;
        engine::Vec3 labelScale{1.f, 1.f, 1.f};
        engine::Vec3 labelPosition{};
        float strength = 0.f;
        float time = kFlashSeconds;
    };
    struct Pop {
        float time = kPopSeconds;
        float size = 1.f;
        engine::Vec3 from{};
    };

    void OnWallHit(Obstacle& wall, int damage);
    void OnWallBroken(Obstacle& wall);
    void StartFlash(Obstacle& wall, float heaviness);
    void ShowFlash(Flash& flash, float amount) const;
    void EndFlash(Flash& flash);
    void StartPop(engine::Vec3 at, int damage, float heaviness);
    void Play(const std::string& clip, float pitch, float volume) const;

    engine::Handle<VFXController> _sparks;
    engine::Handle<Cameras::CameraShake> _shake;
    std::vector<engine::Handle<engine::TextLabel>> _pops;
    std::string _hitClip = "Hit";
    std::string _breakClip = "Break";
    std::int32_t _heavyDamage = 20;
    std::int32_t _kickDamage = 10;
    float _kick = 0.12f;       // units, for a fully heavy blow
    float _breakKick = 0.18f;  // units
    engine::Color _flashColor{1.f, 0.95f, 0.85f, 1.f};
    engine::Color _lightPopColor{1.f, 0.96f, 0.62f, 1.f};
    engine::Color _heavyPopColor{1.f, 0.44f, 0.26f, 1.f};

    std::array<Flash, kWalls> flashes_;
    std::vector<Pop> popState_;
    std::size_t nextPop_ = 0;
    int popsShown_ = 0;
    std::vector<engine::MeshRenderer*> found_;
    std::string popText_;
};

}  // namespace TELO::Visual
