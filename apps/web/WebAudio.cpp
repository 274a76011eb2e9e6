/*
 * Follows the state of the browser's audio context and switches the game's audio backend to match.
 * Gestures and pauses only ask the context to resume or suspend; the switch waits for Sync, which
 * reads the state actually reached and acts when it has changed.
 */
#include "apps/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include "engine/audio/AudioSource.h"

namespace {

// AL is emscripten's OpenAL state in the page's script; its current context
// holds the Web Audio context it plays through.
// clang-format off
EM_JS(void, runner_js_audio_resume, (), {
    const ctx = typeof AL != "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (ctx && ctx.state == "suspended")
        ctx.resume();
});
// clang-format on

// clang-format off
EM_JS(void, runner_js_audio_suspend, (), {
    const ctx = typeof AL != "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    if (ctx && ctx.state == "running")
        ctx.suspend();
});
// clang-format on

// clang-format off
EM_JS(int, runner_js_audio_state, (), {
    const ctx = typeof AL != "undefined" && AL.currentCtx ? AL.currentCtx.audioCtx : null;
    return !ctx ? 0 : ctx.state == "running" ? 1 : 2;
});
// clang-format on

}  // namespace

namespace app {

// Members are destroyed after this body, so the backend is withdrawn before it is freed. A backend
// installed by other code stays.
WebAudio::~WebAudio() {
    if (engine::AudioBackend::Current() == backend_.get())
        engine::AudioBackend::SetCurrent(nullptr);
}

void WebAudio::OnGesture() {
    if (!opened_) {
        // Set whatever the outcome, so a failed opening is not tried again at every press.
        opened_ = true;
        backend_ = engine::OpenAlBackend::OpenDefault();
    }
    if (backend_ && !paused_)
        runner_js_audio_resume();
}

void WebAudio::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    // Remembered even without a backend, so a first gesture during a hold does not ask for a
    // resume.
    paused_ = paused;
    if (!backend_)
        return;
    if (paused)
        runner_js_audio_suspend();
    else
        runner_js_audio_resume();
}

void WebAudio::Sync(engine::Scene& scene) {
    if (!backend_)
        return;
    const bool running = runner_js_audio_state() == 1;
    if (running && !heard_) {
        heard_ = true;
        engine::AudioBackend::SetCurrent(backend_.get());
        for (engine::AudioSource* source : engine::AudioSource::AllEnabled(scene))
            backend_->Rejoin(*source);
    } else if (!running && heard_) {
        heard_ = false;
        engine::AudioBackend::SetCurrent(nullptr);
        backend_->SilenceAll();
    }
    if (heard_)
        backend_->Sync();
}

std::string WebAudio::State() const {
    if (!backend_)
        return "off";
    switch (runner_js_audio_state()) {
        case 1:
            return "running";
        // 2 stands for every state but running, not only suspended.
        case 2:
            return "suspended";
        default:
            return "off";
    }
}

int WebAudio::Voices() const {
    // heard_ is set only past Sync's null check and backend_ is never reset, so it is not null
    // here.
    return heard_ ? backend_->SoundingVoices() : 0;
}

}  // namespace app
