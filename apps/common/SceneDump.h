// One JSON line describing the scene at a moment, for tests and people looking
// inside a headless run:
//   {"time":T,"objects":[{"path":"A/B","active":true,"position":[x,y,z],
//     "rotation":[x,y,z],"scale":[x,y,z],"tag":"Untagged","layer":0,"text":"...",
//     "animation":"Run"}]}
// Objects in scene order; rotation in Euler degrees (world); scale is local;
// "text" appears when the object carries a text label, "animation" (the state
// playing) when it carries an animation controller with an asset, and
// "components" when it carries components whose enabled flag decides what is
// seen or heard (canvases, cameras, renderers, colliders, audio sources, particle
// effects), one entry each in component order:
//   "components":[{"type":"Canvas","enabled":true},
//                 {"type":"AudioSource","enabled":true,"clip":"Hit","playing":false},
//                 {"type":"ParticleEffect","enabled":true,"emitting":true}]
// "enabled" is the component's own flag ("active" says whether its object is);
// an audio source's "clip" is its clip's name ("" without one).
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace app {

std::string DumpScene(const engine::Scene& scene, double time);

}  // namespace app
