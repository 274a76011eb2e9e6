/*
 * Listens to wall events while enabled and answers them with flashes, pop-up numbers, sparks,
 * camera kicks, sound and haptics, most of them scaled by one heaviness value from 0 to 1. The
 * event handlers fire the momentary effects at once and start the timed ones in two fixed pools,
 * which OnTick advances; a slot whose time has reached its full length is idle. A flash overwrites
 * colours and a label transform that belong to the wall, so reuse of a slot, expiry and disabling
 * all go through EndFlash, which writes the saved values back. Pop-up state i belongs to label i
 * of `_pops`, so that list must keep its size after creation.
 */
#include "game/Visual/BlowFeedback.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/PlayerController.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/Sound/SoundManager.h"
#include "game/Vibrator/HapticFeedback.h"
#include "game/Visual/Cameras/CameraShake.h"
#include "game/Visual/VFXController.h"

namespace TELO::Visual {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Both the space reserved per flash and, through the capacity test in StartFlash, the limit on how
// many renderers of a wall light up.
constexpr std::size_t kPiecesPerWall = 64;
constexpr float kRoadMiddle = 2.5f;  // x of the middle lane
constexpr float kPopSide = 0.95f;    // how far beside the strike a pop-up rises
constexpr float kPopGlyph = 0.4f;    // how much further out for each digit past one, at size 1

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Alpha is taken from the first colour, so tinting a piece does not change its transparency.
engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), a.a};
}

// The character's x is used so that the effects rise where the blow lands along the wall; the
// wall's own x stands in when there is no loadout or no player.
engine::Vec3 StrikePoint(const Obstacle& wall) {
    const engine::Vec3 at = wall.GetTransform().Position();
    float x = at.x;
    if (const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance()) {
        if (const PlayerController* player = loadout->Player())
            x = player->GetTransform().Position().x;
    }
    return {x, at.y + 0.5f, at.z - 0.8f};
}

void Vibrate(Vibrator::HapticKind kind) {
    if (Vibrator::HapticFeedback* haptics = Vibrator::HapticFeedback::Instance())
        haptics->Play(kind);
}

}  // namespace

void BlowFeedback::Reflect(engine::FieldVisitor& v) {
    v.Field("_sparks", _sparks);
    v.Field("_shake", _shake);
    v.Field("_pops", _pops);
    v.Field("_hitClip", _hitClip);
    v.Field("_breakClip", _breakClip);
    v.Field("_heavyDamage", _heavyDamage, engine::Bounds{2, 100000});
    v.Field("_kickDamage", _kickDamage, engine::Bounds{0, 100000});
    v.Field("_kick", _kick, engine::Bounds{0.f, 2.f});
    v.Field("_breakKick", _breakKick, engine::Bounds{0.f, 2.f});
    v.Field("_flashColor", _flashColor);
    v.Field("_lightPopColor", _lightPopColor);
    v.Field("_heavyPopColor", _heavyPopColor);
}

float BlowFeedback::Heaviness(int damage) const {
    if (damage <= 1)
        return 0.f;
    if (damage >= _heavyDamage)
        return 1.f;
    return std::log(static_cast<float>(damage)) / std::log(static_cast<float>(_heavyDamage));
}

void BlowFeedback::OnCreate() {
    for (Flash& f : flashes_)
        f.pieces.reserve(kPiecesPerWall);
    found_.reserve(kPiecesPerWall);
    // A default Pop starts with its time at the full length, so the slots begin idle and OnTick
    // leaves them alone until a blow. The labels are hidden through alpha 0.
    popState_.assign(_pops.size(), Pop{});
    popText_.reserve(16);
    for (const auto& pop : _pops) {
        if (engine::TextLabel* label = pop.Get())
            label->SetColor({1.f, 1.f, 1.f, 0.f});
    }
}

void BlowFeedback::OnEnable() {
    Obstacle::WallHit.Subscribe<&BlowFeedback::OnWallHit>(this);
    Obstacle::WallBroken.Subscribe<&BlowFeedback::OnWallBroken>(this);
}

void BlowFeedback::OnDisable() {
    Obstacle::WallHit.Unsubscribe<&BlowFeedback::OnWallHit>(this);
    Obstacle::WallBroken.Unsubscribe<&BlowFeedback::OnWallBroken>(this);
    // Puts the colours back at once instead of leaving a wall tinted while the component is
    // disabled. An idle slot has no pieces and null handles, so ending it again changes nothing.
    for (Flash& f : flashes_)
        EndFlash(f);
}

void BlowFeedback::OnWallHit(Obstacle& wall, int damage) {
    const float heaviness = Heaviness(damage);
    StartFlash(wall, heaviness);
    const engine::Vec3 strike = StrikePoint(wall);
    StartPop(strike, damage, heaviness);
    if (VFXController* sparks = _sparks.Get()) {
        const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
        const PlayerController* player = loadout != nullptr ? loadout->Player() : nullptr;
        // The sparks are placed at the player's own position; the computed strike point is only
        // the fallback.
        sparks->SetVFX(player != nullptr ? player->GetTransform().Position() : strike,
                       VFXTypes::spray);
    }
    // The threshold decides whether the camera moves, heaviness decides how far: with the
    // defaults, damage 10 kicks 0.12 * 0.77 = 0.09 units and damage 9 not at all.
    if (damage >= _kickDamage) {
        if (Cameras::CameraShake* shake = _shake.Get())
            shake->Kick(_kick * heaviness);
    }
    Play(_hitClip, Lerp(1.06f, 0.8f, heaviness), Lerp(0.8f, 1.f, heaviness));
    Vibrate(Vibrator::HapticKind::Light);
}

// The event brings no damage, so the loadout's current damagePS() sets the weight. Without a
// loadout heaviness is 0, which still gives half the break kick, 0.09 units by default.
void BlowFeedback::OnWallBroken(Obstacle&) {
    const PlayerStatsInstance* loadout = PlayerStatsInstance::Instance();
    const float heaviness = loadout != nullptr ? Heaviness(loadout->damagePS()) : 0.f;
    if (Cameras::CameraShake* shake = _shake.Get())
        shake->Kick(_breakKick * Lerp(0.5f, 1.f, heaviness));
    Play(_breakClip, Lerp(1.04f, 0.88f, heaviness), 1.f);
    Vibrate(Vibrator::HapticKind::Heavy);
}

void BlowFeedback::Play(const std::string& clip, float pitch, float volume) const {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayVaried(clip, pitch, volume);
}

void BlowFeedback::StartFlash(Obstacle& wall, float heaviness) {
    Flash* flash = nullptr;
    for (Flash& f : flashes_) {
        if (f.time < kFlashSeconds && f.wall.Get() == &wall)
            flash = &f;
    }
    const float strength = Lerp(0.5f, 1.f, heaviness);
    if (flash != nullptr) {  // flashing still: keep the colours it found first
        // The stronger blow wins, so a light hit straight after a heavy one restarts the flash
        // without dimming it.
        flash->strength = std::max(flash->strength, strength);
        flash->time = 0.f;
        return;
    }
    // Takes the first idle slot, or else the one with the largest time, which was started or
    // restarted longest ago.
    flash = &flashes_.front();
    for (Flash& f : flashes_) {
        if (f.time >= kFlashSeconds) {
            flash = &f;
            break;
        }
        if (f.time > flash->time)
            flash = &f;
    }
    // Has to come before the slot is refilled: if it is still running, this gives the previous
    // wall its colours back and empties the piece list.
    EndFlash(*flash);
    flash->wall = &wall;
    found_.clear();
    wall.Owner().GetComponentsInChildren(found_);
    for (engine::MeshRenderer* r : found_) {
        // Stops at the reserved capacity rather than letting the list grow, which would allocate
        // in the middle of a blow. Renderers beyond it are left untouched.
        if (flash->pieces.size() == flash->pieces.capacity())
            break;
        flash->pieces.push_back({r, r->color, r->emission});
    }
    flash->label = wall.Owner().GetComponentInChildren<engine::TextLabel>();
    if (engine::TextLabel* label = flash->label.Get()) {
        flash->labelScale = label->GetTransform().LocalScale();
        flash->labelPosition = label->GetTransform().LocalPosition();
    }
    flash->strength = strength;
    flash->time = 0.f;
}

void BlowFeedback::ShowFlash(Flash& flash, float progress) const {
    // The squared fall-off fades fast at first: at half time a full-strength flash is down to a
    // glow of 0.25. Colours are mixed from the saved ones, not the current ones, so successive
    // ticks do not add up.
    const float glow = flash.strength * (1.f - progress) * (1.f - progress);
    for (const Piece& p : flash.pieces) {
        if (engine::MeshRenderer* r = p.renderer.Get()) {
            r->color = Mix(p.color, _flashColor, glow);
            r->emission = Lerp(p.emission, 1.f, glow * 0.8f);
        }
    }
    if (engine::TextLabel* label = flash.label.Get()) {
        engine::Transform& t = label->GetTransform();
        // The half sine is 0 at both ends and 1 in the middle, so the label swells to at most 1.45
        // times its saved scale and returns without a jump.
        const float punch = 1.f + 0.45f * flash.strength * std::sin(kPi * progress);
        t.SetLocalScale(flash.labelScale * punch);
        // Four full swings over the flash, dying out linearly, at most 0.07 units to either side.
        const float tremble =
            0.07f * flash.strength * std::sin(8.f * kPi * progress) * (1.f - progress);
        t.SetLocalPosition(flash.labelPosition + engine::Vec3{tremble, 0.f, 0.f});
    }
}

void BlowFeedback::EndFlash(Flash& flash) {
    for (const Piece& p : flash.pieces) {
        if (engine::MeshRenderer* r = p.renderer.Get()) {
            r->color = p.color;
            r->emission = p.emission;
        }
    }
    // The label is put back only while the wall still resolves; the renderers above are tested one
    // by one instead.
    if (flash.wall.Get() != nullptr) {
        if (engine::TextLabel* label = flash.label.Get()) {
            label->GetTransform().SetLocalScale(flash.labelScale);
            label->GetTransform().SetLocalPosition(flash.labelPosition);
        }
    }
    flash.pieces.clear();
    flash.wall = nullptr;
    flash.label = nullptr;
    // Marks the slot idle for StartFlash and OnTick. Clearing the pieces kept their capacity for
    // the next wall.
    flash.time = kFlashSeconds;
}

void BlowFeedback::StartPop(engine::Vec3 at, int damage, float heaviness) {
    if (_pops.empty())
        return;
    // The turn advances before the label is tested, so an unassigned entry uses up its turn and
    // that blow shows no number. The empty-pool return above also protects the modulo from a zero
    // divisor.
    const std::size_t i = nextPop_;
    nextPop_ = (nextPop_ + 1) % _pops.size();
    engine::TextLabel* label = _pops[i].Get();
    if (label == nullptr)
        return;
    popText_ = "\u2212";
    popText_ += std::to_string(damage);
    label->SetText(popText_);
    ++popsShown_;
    const engine::Color c = Mix(_lightPopColor, _heavyPopColor, heaviness);
    label->SetColor({c.r, c.g, c.b, 1.f});
    // Beside the strike, clear of the wall's own number above it and on the road's
    // side of the character (in the middle lane the right and the left in turn),
    // a longer number standing further out so that it never covers the head.
    const float size = Lerp(0.75f, 1.05f, heaviness);
    const int digits = static_cast<int>(popText_.size()) - 3;  // after the 3-byte minus
    // For damage 20 at size 1.05 the text has two digits, so it stands 0.95 + 0.4 * 1.05 = 1.37
    // units out; a single digit stays at 0.95.
    const float away = kPopSide + kPopGlyph * size * static_cast<float>(digits - 1);
    const float middle = kRoadMiddle;
    // An x below 2 moves the number towards larger x, above 3 towards smaller x. In between, the
    // parity of the pool index chooses, so with an odd pool the last and first slots go to the
    // same side.
    const float side = at.x < middle - 0.5f   ? away
                       : at.x > middle + 0.5f ? -away
                       : i % 2 == 0           ? away
                                              : -away;
    popState_[i] = {0.f, size, at + engine::Vec3{side, 0.f, 0.f}};
    label->GetTransform().SetPosition(popState_[i].from);
    // The factor 0.4 is the one OnTick's growth curve starts from, so the label does not appear at
    // full size before its first tick.
    label->GetTransform().SetLocalScale(engine::Vec3::One() * (0.4f * popState_[i].size));
}

void BlowFeedback::OnTick(float dt) {
    for (Flash& f : flashes_) {
        if (f.time >= kFlashSeconds)
            continue;
        f.time += dt;
        // A wall that no longer resolves ends its flash early, which frees the slot.
        if (f.time >= kFlashSeconds || f.wall.Get() == nullptr) {
            EndFlash(f);
        } else {
            ShowFlash(f, f.time / kFlashSeconds);
        }
    }
    for (std::size_t i = 0; i < popState_.size(); ++i) {
        Pop& p = popState_[i];
        if (p.time >= kPopSeconds)
            continue;
        engine::TextLabel* label = _pops[i].Get();
        // Clamping makes t reach exactly 1 on the last tick, so alpha 0 is written once before the
        // slot is skipped as idle. The time also runs on for a missing label.
        p.time = std::min(p.time + dt, kPopSeconds);
        if (label == nullptr)
            continue;
        const float t = p.time / kPopSeconds;
        // Rises quickly and then slows: at half time it has covered 0.75 of the 1.3 units.
        const float rise = 1.f - (1.f - t) * (1.f - t);
        // Out of nothing to a quarter larger in a tenth of its time, then settled.
        const float grow = t < 0.1f    ? Lerp(0.4f, 1.25f, t / 0.1f)
                           : t < 0.25f ? Lerp(1.25f, 1.f, (t - 0.1f) / 0.15f)
                                       : 1.f;
        label->GetTransform().SetPosition(p.from + engine::Vec3{0.f, 1.3f * rise, 0.f});
        label->GetTransform().SetLocalScale(engine::Vec3::One() * (grow * p.size));
        engine::Color c = label->GetColor();
        // Opaque for the first 0.36 s, then fading over the remaining 0.24 s; at t = 0.8 alpha is
        // 0.5.
        c.a = t < 0.6f ? 1.f : t < 1.f ? 1.f - (t - 0.6f) / 0.4f : 0.f;
        label->SetColor(c);
    }
}

}  // namespace TELO::Visual
