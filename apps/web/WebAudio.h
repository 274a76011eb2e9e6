// Sound in the browser: the OpenAL output on emscripten's Web Audio, started
// by the player's first tap.
//
// A page may start sound only inside the handler of a user gesture, so nothing
// is opened at load. The first OnGesture() (the canvas calls it at the end of
// every press, inside the browser's handler) opens OpenAL's device, whose
// AudioContext made there runs at once, and installs it as the game's audio
// backend; later calls resume the context when the browser has suspended it
// (the tab hidden, a phone call). The menu's tap is that first gesture. Until
// it the game runs silent and sources started before it are not heard. Without
// Web Audio the game stays silent after one warning (OpenAlBackend::OpenDefault).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/openal/OpenAlBackend.h"

namespace app {

class WebAudio {
public:
    ~WebAudio();
    void OnGesture();
    // Once a frame: the playing sources' settings to their voices.
    void Sync();
    // "off" before the first tap or without Web Audio, else the AudioContext's state
    // ("running", "suspended").
    std::string State() const;

private:
    std::unique_ptr<engine::OpenAlBackend> backend_;
    bool opened_ = false;
};

}  // namespace app
