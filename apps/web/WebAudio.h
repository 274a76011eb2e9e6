// Sound in the browser: the OpenAL output on emscripten's Web Audio, started
// as early as the browser allows.
//
// The browsers' rule: a page's sound may start only inside the handler of a
// user activation, which is a key press, a mouse button's press, or a touch's
// end (touchend); the start of a touch is none, so a finger that goes down on
// the menu and stays down to steer ("hold and slide") allows sound only when it
// first lifts. OnGesture() is called at every press's start and end (WebCanvas)
// inside the browser's handler: the first opens OpenAL's device (its
// AudioContext starts running at once on a mouse press, else suspended) and
// every one asks the context to resume (so a suspended one runs from the first
// moment the browser allows: a touch's end, or after the tab was hidden).
// The output is the game's audio backend only while its context runs: while it
// does not, nothing is sent to it (a suspended context would play everything
// started meanwhile at once when it resumes), and the moment it runs, every
// source playing in the scene joins it where its own clock stands (the fire's
// crackle, the hose, a jingle half way through); a one-shot that ended meanwhile
// is not heard. A tap the page kept while the game loaded counts as a press
// (the page has had its activation by then). While the game is held
// (SetPaused) the context is suspended, so the output leaves the game and no
// sound goes on over a game that stands still; it joins again when the game
// goes on. Without Web Audio the game stays silent after one warning
// (OpenAlBackend::OpenDefault).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/openal/OpenAlBackend.h"

namespace engine {
class Scene;
}

namespace app {

class WebAudio {
public:
    ~WebAudio();
    void OnGesture();
    void SetPaused(bool paused);
    // Once a frame: follows the context's state (joining or leaving it), then the
    // playing sources' settings to their voices.
    void Sync(engine::Scene& scene);
    // "off" before the first press or without Web Audio, else the AudioContext's
    // state ("running", "suspended").
    std::string State() const;
    // Voices sounding now (0 while the context does not run).
    int Voices() const;

private:
    std::unique_ptr<engine::OpenAlBackend> backend_;
    bool opened_ = false;
    bool heard_ = false;  // installed as the game's audio backend
    bool paused_ = false;
};

}  // namespace app
