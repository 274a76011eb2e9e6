// Read-only views into the running game for the page's tests and for people at
// the browser's console (Module.ccall('runner_scene_dump', 'string')):
//   runner_scene_dump()       the scene as one SceneDump JSON line
//   runner_point_of(TARGET)   {"x":X,"y":Y}: where the interface element TARGET
//                             (ScriptTargets.h: TYPE.FIELD or a path) is centred,
//                             in CSS pixels of the canvas; or {"error":"..."}
//   runner_audio_state()      "off", "running" or "suspended" (WebAudio.h)
//   runner_audio_voices()     the number of voices sounding now
//   runner_replay()           the session so far as a replay file (Replay.h)
// Each answer stays valid until the next call. Nothing here changes the game.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "apps/common/SceneDump.h"
#include "apps/common/ScriptTargets.h"
#include "apps/web/WebPlayer.h"

namespace {

const char* Answer(std::string text) {
    static std::string answer;
    answer = std::move(text);
    return answer.c_str();
}

const char* NotRunning() {
    return Answer(R"({"error":"the game is not running"})");
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* runner_scene_dump() {
    app::WebPlayer* player = app::WebPlayer::Running();
    if (player == nullptr)
        return NotRunning();
    return Answer(app::DumpScene(player->GetScene(), player->Now()));
}

EMSCRIPTEN_KEEPALIVE const char* runner_point_of(const char* target) {
    app::WebPlayer* player = app::WebPlayer::Running();
    if (player == nullptr)
        return NotRunning();
    std::string error;
    const auto centre = app::FindInterfaceCentre(player->GetScene(), target, error);
    if (!centre)
        return Answer(nlohmann::json{{"error", error}}.dump());
    const engine::Vec2 css = player->Canvas().CssPoint(*centre);
    return Answer(nlohmann::json{{"x", css.x}, {"y", css.y}}.dump());
}

EMSCRIPTEN_KEEPALIVE const char* runner_replay() {
    app::WebPlayer* player = app::WebPlayer::Running();
    return Answer(player != nullptr ? player->ReplayText() : std::string());
}

EMSCRIPTEN_KEEPALIVE const char* runner_audio_state() {
    app::WebPlayer* player = app::WebPlayer::Running();
    return Answer(player != nullptr ? player->Audio().State() : "off");
}

EMSCRIPTEN_KEEPALIVE int runner_audio_voices() {
    app::WebPlayer* player = app::WebPlayer::Running();
    return player != nullptr ? player->Audio().Voices() : 0;
}

}  // extern "C"
