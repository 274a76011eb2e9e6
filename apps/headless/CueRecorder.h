// What a headless run would have shown, played and vibrated, moment by moment,
// for people and tests to check the game's feedback against its moments: one
// JSON line for each game moment and each cue, with the game time of the frame
// it came in.
//
//   {"time":5.27,"event":"WallHit","wall":"WoodWall (1)","damage":1}
//   {"time":5.27,"sound":"Hit","pitch":1.03,"volume":0.52,"loop":false}
//   {"time":5.27,"vfx":"spray"}
//   {"time":5.27,"popup":"−1"}
//   {"time":5.28,"kick":0.05}
//   {"time":5.27,"vibration":"Light"}
//   {"time":36.1,"effect":"Level/Fire/Steam"}
//
// Moments ("event"): WallHit (with the wall and the damage), WallBroken,
// PickedUp (with "pickup": Clothing, Tool, FinalBlock or Fire), SetCompleted,
// SetTaken, ScaledDown (the foam's step), LevelStarted, LevelFinished (with
// "won"), the loss's cause (CaughtPlayer: the fire; NoSetToTake: a thief wall)
// and ButtonClick (with "button", the button's path). Cues: every sound
// started (with the pitch and volume it plays at once the frame is over), each
// pooled effect shown (its kind) and every other particle effect begun (its
// object's path), each damage pop-up, each camera kick, and every vibration
// pulse. While it lives it is the audio backend and the haptics output,
// passing both on to those installed before it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/HapticsOutput.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class AudioSource;
class Button;
class Scene;
}  // namespace engine
class Obstacle;
class Pickable;
namespace TELO::Visual {
class BlowFeedback;
class VFXController;
namespace Cameras {
class CameraShake;
}
}  // namespace TELO::Visual
enum class Equip : std::int32_t;

namespace app {

class LineFile;

class CueRecorder final : public engine::AudioBackend, public engine::HapticsOutput {
public:
    explicit CueRecorder(LineFile& out);
    ~CueRecorder() override;
    CueRecorder(const CueRecorder&) = delete;
    CueRecorder& operator=(const CueRecorder&) = delete;

    // Starts watching the scene's buttons, effects, pop-ups and camera kicks (call
    // once the scene is awake).
    void Watch(engine::Scene& scene);
    // Call after every frame, with the game time after it.
    void AfterFrame(engine::Scene& scene, double now);

    void Started(engine::AudioSource& source) override;
    void Stopped(engine::AudioSource& source) override;
    void Vibrate(const engine::HapticPulse& pulse) override;

private:
    // A line for the frame running now, written with the frame's time after it.
    void Line(std::string json);
    void OnWallHit(Obstacle& wall, int damage);
    void OnWallBroken(Obstacle& wall);
    void OnPickedUp(Pickable& pickup);
    void OnSetCompleted(Equip slot);
    void OnSetTaken(Equip slot);
    void OnScaledDown(int step, int steps);
    void OnLevelStarted(int level);
    void OnLevelFinished(bool win, int place, int level);
    void OnCaughtPlayer();
    void OnNoSetToTake();

    LineFile& out_;
    engine::AudioBackend* audio_;
    engine::HapticsOutput* haptics_;
    std::vector<std::string> pending_;  // this frame's lines, without their time
    std::vector<engine::Handle<engine::AudioSource>> started_;
    // Whether each pooled effect and particle effect showed at the last look; the
    // handle tells a component apart from a later one at the same address.
    struct Showing {
        engine::Handle<engine::Component> component;
        bool was = false;
    };
    bool ShowsAnew(engine::Component& component, bool now);
    std::unordered_map<const engine::Component*, Showing> wasShowing_;
    int pops_ = 0;
    bool kicking_ = false;
    struct Watched {
        engine::Handle<engine::Button> button;
        std::uint64_t token = 0;
    };
    std::vector<Watched> buttons_;
    engine::Handle<TELO::Visual::VFXController> effects_;
    engine::Handle<TELO::Visual::BlowFeedback> feedback_;
    engine::Handle<TELO::Visual::Cameras::CameraShake> shake_;
};

}  // namespace app
