/*
 * Records the game's moments and cues as JSON lines while passing sound and vibration on to the
 * outputs installed before. Event handlers and Vibrate queue their lines during a frame, and
 * Started only remembers the source. AfterFrame then adds what must be found by looking (sounds'
 * final settings, effects, pop-ups, camera kicks), puts the frame's time in front of each line and
 * writes them all. Watch has to run before AfterFrame can see pooled effects, pop-ups or kicks,
 * and the LineFile must outlive the recorder's last AfterFrame.
 */
#include "apps/headless/CueRecorder.h"

#include "apps/common/LineFile.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameFlow/GameManager.h"
#include "game/Gameplay/EquipUpgrade.h"
#include "game/Gameplay/FinalBlock.h"
#include "game/Gameplay/FollowingFire.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/PlayerStatsInstance.h"
#include "game/Gameplay/ToolsUpgrade.h"
#include "game/Visual/BlowFeedback.h"
#include "game/Visual/Cameras/CameraShake.h"
#include "game/Visual/VFX.h"
#include "game/Visual/VFXController.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// Builds the line's object with "event" first and the extra fields after it; ordered_json keeps
// that order. Event("WallHit", {{"wall", "WoodWall (1)"}, {"damage", 1}}) gives
// {"event":"WallHit","wall":"WoodWall (1)","damage":1}.
std::string Event(const char* name, Json more = Json::object()) {
    Json j;
    j["event"] = name;
    for (auto& [key, value] : more.items())
        j[key] = value;
    return j.dump();
}

// Three decimals. A float widened to double would print its representation error: 0.05f becomes
// 0.0500000007, which this brings back to 0.05.
double Rounded(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

}  // namespace

CueRecorder::CueRecorder(LineFile& out)
    : out_(out),
      audio_(engine::AudioBackend::Current()),
      haptics_(engine::HapticsOutput::Current()) {
    // The outputs used so far were saved by the initializers above; installing this object first
    // would make it forward to itself.
    engine::AudioBackend::SetCurrent(this);
    engine::HapticsOutput::SetCurrent(this);
    Obstacle::WallHit.Subscribe<&CueRecorder::OnWallHit>(this);
    Obstacle::WallBroken.Subscribe<&CueRecorder::OnWallBroken>(this);
    Pickable::PickedUp.Subscribe<&CueRecorder::OnPickedUp>(this);
    PlayerStatsInstance::SetCompleted.Subscribe<&CueRecorder::OnSetCompleted>(this);
    PlayerStatsInstance::SetTaken.Subscribe<&CueRecorder::OnSetTaken>(this);
    FollowingFire::ScaledDown.Subscribe<&CueRecorder::OnScaledDown>(this);
    GameManager::LevelStarted.Subscribe<&CueRecorder::OnLevelStarted>(this);
    GameManager::LevelFinished.Subscribe<&CueRecorder::OnLevelFinished>(this);
    FollowingFire::CaughtPlayer.Subscribe<&CueRecorder::OnCaughtPlayer>(this);
    PlayerStatsInstance::NoSetToTake.Subscribe<&CueRecorder::OnNoSetToTake>(this);
}

CueRecorder::~CueRecorder() {
    // The events are static and outlive this object, so each subscription of the constructor needs
    // its match here, or a later event would call a destroyed recorder.
    Obstacle::WallHit.Unsubscribe<&CueRecorder::OnWallHit>(this);
    Obstacle::WallBroken.Unsubscribe<&CueRecorder::OnWallBroken>(this);
    Pickable::PickedUp.Unsubscribe<&CueRecorder::OnPickedUp>(this);
    PlayerStatsInstance::SetCompleted.Unsubscribe<&CueRecorder::OnSetCompleted>(this);
    PlayerStatsInstance::SetTaken.Unsubscribe<&CueRecorder::OnSetTaken>(this);
    FollowingFire::ScaledDown.Unsubscribe<&CueRecorder::OnScaledDown>(this);
    GameManager::LevelStarted.Unsubscribe<&CueRecorder::OnLevelStarted>(this);
    GameManager::LevelFinished.Unsubscribe<&CueRecorder::OnLevelFinished>(this);
    FollowingFire::CaughtPlayer.Unsubscribe<&CueRecorder::OnCaughtPlayer>(this);
    PlayerStatsInstance::NoSetToTake.Unsubscribe<&CueRecorder::OnNoSetToTake>(this);
    // A button may have gone with its scene; its handle then gives null and there is nothing left
    // to unsubscribe.
    for (Watched& w : buttons_) {
        if (engine::Button* b = w.button.Get())
            b->OnClick().Unsubscribe(w.token);
    }
    // Puts the earlier output back only if this one is still installed, so that one set in the
    // meantime is not displaced.
    if (engine::HapticsOutput::Current() == this)
        engine::HapticsOutput::SetCurrent(haptics_);
    if (engine::AudioBackend::Current() == this)
        engine::AudioBackend::SetCurrent(audio_);
}

void CueRecorder::Watch(engine::Scene& scene) {
    effects_ = scene.FindComponent<TELO::Visual::VFXController>(true);
    feedback_ = scene.FindComponent<TELO::Visual::BlowFeedback>(true);
    shake_ = scene.FindComponent<TELO::Visual::Cameras::CameraShake>(true);
    std::vector<engine::Button*> buttons;
    scene.FindComponents(buttons, true);
    for (engine::Button* b : buttons) {
        // The path is taken now and copied into the handler, so a click reports the path the
        // button had when watching began. Buttons created later are not watched.
        const std::string path = b->Owner().Path();
        const auto token = b->OnClick().Subscribe([this, path] {
            Line(Event("ButtonClick", {{"button", path}}));
        });
        buttons_.push_back({b, token});
    }
}

void CueRecorder::Line(std::string json) {
    pending_.push_back(std::move(json));
}

void CueRecorder::Started(engine::AudioSource& source) {
    // Only a handle is kept: pitch and volume are read in AfterFrame, so changes made after the
    // start but within the same frame are included.
    started_.emplace_back(&source);
    if (audio_ != nullptr)
        audio_->Started(source);
}

void CueRecorder::Stopped(engine::AudioSource& source) {
    // Passed on without a line; a sound stopped in the frame it started in is still reported as
    // started.
    if (audio_ != nullptr)
        audio_->Stopped(source);
}

void CueRecorder::Vibrate(const engine::HapticPulse& pulse) {
    Json j;
    j["vibration"] = pulse.name;
    j["milliseconds"] = pulse.milliseconds;
    Line(j.dump());
    if (haptics_ != nullptr)
        haptics_->Vibrate(pulse);
}

void CueRecorder::OnWallHit(Obstacle& wall, int damage) {
    Line(Event("WallHit", {{"wall", wall.Owner().Name()}, {"damage", damage}}));
}

void CueRecorder::OnWallBroken(Obstacle& wall) {
    Line(Event("WallBroken", {{"wall", wall.Owner().Name()}}));
}

void CueRecorder::OnPickedUp(Pickable& pickup) {
    // The event passes the base class, so the kind is found by trying the derived types in turn;
    // the first match names it.
    const char* kind = dynamic_cast<EquipUpgrade*>(&pickup) != nullptr    ? "Clothing"
                       : dynamic_cast<ToolsUpgrade*>(&pickup) != nullptr  ? "Tool"
                       : dynamic_cast<FinalBlock*>(&pickup) != nullptr    ? "FinalBlock"
                       : dynamic_cast<FollowingFire*>(&pickup) != nullptr ? "Fire"
                                                                          : "Other";
    Line(Event("PickedUp", {{"pickup", kind}}));
}

void CueRecorder::OnSetCompleted(Equip slot) {
    Line(Event("SetCompleted", {{"slot", ToName(slot)}}));
}

void CueRecorder::OnSetTaken(Equip slot) {
    Line(Event("SetTaken", {{"slot", ToName(slot)}}));
}

void CueRecorder::OnScaledDown(int step, int steps) {
    Line(Event("ScaledDown", {{"step", step}, {"steps", steps}}));
}

void CueRecorder::OnLevelStarted(int level) {
    Line(Event("LevelStarted", {{"level", level}}));
}

void CueRecorder::OnLevelFinished(bool win, int, int level) {
    Line(Event("LevelFinished", {{"level", level}, {"won", win}}));
}

void CueRecorder::OnCaughtPlayer() {
    Line(Event("CaughtPlayer"));
}

void CueRecorder::OnNoSetToTake() {
    Line(Event("NoSetToTake"));
}

// True only on the change from not showing to showing. Looks of false, true, true, false, true
// return false, true, false, false, true.
bool CueRecorder::ShowsAnew(engine::Component& component, bool now) {
    Showing& s = wasShowing_[&component];
    // A first look finds an empty handle, and a new component at a destroyed one's address finds a
    // handle that is not its own. Both start as not showing; otherwise the new one could inherit
    // "showing" and its first appearance would be missed.
    if (s.component.Get() != &component)
        s = {&component, false};
    const bool anew = now && !s.was;
    s.was = now;
    return anew;
}

void CueRecorder::AfterFrame(engine::Scene& scene, double now) {
    for (const auto& handle : started_) {
        // Sources destroyed since they started, or without a clip, leave no line.
        if (const engine::AudioSource* s = handle.Get(); s != nullptr && s->clip != nullptr) {
            Json j;
            j["sound"] = s->clip->Name();
            j["pitch"] = Rounded(s->pitch);
            j["volume"] = Rounded(s->volume);
            j["loop"] = s->loop;
            Line(j.dump());
        }
    }
    started_.clear();
    // Pooled effects by their kind; other particle effects by their object.
    if (const auto* controller = effects_.Get()) {
        for (const auto& instance : controller->Instances()) {
            TELO::Visual::VFX* vfx = instance.Get();
            if (vfx == nullptr)
                continue;
            if (ShowsAnew(*vfx, vfx->inUse))
                Line(Json{{"vfx", ToName(vfx->type)}}.dump());
        }
    }
    for (engine::ParticleEffect* effect : engine::ParticleEffect::AllEnabled(scene)) {
        // ShowsAnew stands first so that the state is updated for every effect looked at. Effects
        // under a VFX are then left out, since the loop above already reports those by kind.
        if (ShowsAnew(*effect, effect->IsPlaying()) &&
            effect->Owner().GetComponentInParent<TELO::Visual::VFX>(true) == nullptr)
            Line(Json{{"effect", effect->Owner().Path()}}.dump());
    }
    if (const auto* feedback = feedback_.Get()) {
        // pops_ counts the pop-ups already written, so each new one gets a line: with 3 written
        // and 5 shown, the loop runs twice.
        for (; pops_ < feedback->PopsShown(); ++pops_)
            Line(Json{{"popup", feedback->LastPop()}}.dump());
    }
    if (const auto* shake = shake_.Get()) {
        // A downward offset gives a positive dip. One line is written as the dip first passes the
        // threshold, with its size in that frame; offsets of 0, -0.05, -0.03, 0 give a single kick
        // of 0.05, and the return to 0 makes ready for the next.
        const float dip = -shake->Offset().y;
        if (dip > 1e-4f && !kicking_)
            Line(Json{{"kick", Rounded(dip)}}.dump());
        kicking_ = dip > 1e-4f;
    }
    const std::string time = "{\"time\":" + Json(Rounded(now)).dump() + ",";
    // Dropping the line's opening brace joins it to the prefix: {"event":"CaughtPlayer"} at 5.27
    // becomes {"time":5.27,"event":"CaughtPlayer"}. A queued line must therefore be an object with
    // at least one key, or the comma would be left hanging.
    for (const std::string& line : pending_)  // each an object: {"key":...}
        out_.Write(time + line.substr(1));
    pending_.clear();
}

}  // namespace app
