// Read-only views into the running game for the page's tests and for people at
// the browser's console (Module.ccall('runner_scene_dump', 'string')):
//   runner_scene_dump()       the scene as one SceneDump JSON line
//   runner_point_of(TARGET)   {"x":X,"y":Y}: where the interface element TARGET
//                             (ScriptTargets.h: TYPE.FIELD or a path) is centred,
//                             in CSS pixels of the canvas; or {"error":"..."}
//   runner_rect_of(TARGET)    {"left":L,"top":T,"right":R,"bottom":B}: its
//                             rectangle in CSS pixels of the canvas; or {"error":"..."}
//   runner_render_state()     {"buffer":[W,H],"picture":[X,Y,W,H],"worldScale":S,
//                             "bufferScale":S,"adapting":B,"steady":B,"holds":N,
//                             "safeArea":[T,R,B,L]}: the drawing buffer, the
//                             render budget's scales and state (RenderBudget.h),
//                             why the game stands still (WebPlayer::Holds) and the
//                             game's safe-area insets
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
#include "engine/platform/Device.h"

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

EMSCRIPTEN_KEEPALIVE const char* runner_rect_of(const char* target) {
    app::WebPlayer* player = app::WebPlayer::Running();
    if (player == nullptr)
        return NotRunning();
    std::string error;
    const auto rect = app::FindInterfaceRect(player->GetScene(), target, error);
    if (!rect)
        return Answer(nlohmann::json{{"error", error}}.dump());
    const engine::Vec2 topLeft = player->Canvas().CssPoint({rect->x, rect->y + rect->height});
    const engine::Vec2 bottomRight = player->Canvas().CssPoint({rect->x + rect->width, rect->y});
    return Answer(nlohmann::json{{"left", topLeft.x},
                                 {"top", topLeft.y},
                                 {"right", bottomRight.x},
                                 {"bottom", bottomRight.y}}
                      .dump());
}

EMSCRIPTEN_KEEPALIVE const char* runner_render_state() {
    app::WebPlayer* player = app::WebPlayer::Running();
    if (player == nullptr)
        return NotRunning();
    const app::WebCanvas& canvas = player->Canvas();
    const engine::Rect p = canvas.Picture();
    const engine::ScreenInsets s = engine::Screen::SafeInsets();
    return Answer(
        nlohmann::json{{"buffer", {canvas.FramebufferWidth(), canvas.FramebufferHeight()}},
                       {"picture", {p.x, p.y, p.width, p.height}},
                       {"worldScale", player->Budget().WorldScale()},
                       {"bufferScale", player->Budget().BufferScale()},
                       {"adapting", player->Budget().Adapting()},
                       {"steady", player->Budget().Steady()},
                       {"holds", player->Holds()},
                       {"safeArea", {s.top, s.right, s.bottom, s.left}}}
            .dump());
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
