// One JSON line describing the scene at a moment, for tests and people looking
// inside a headless run:
//   {"time":T,"objects":[{"path":"A/B","active":true,"position":[x,y,z],
//     "rotation":[x,y,z],"scale":[x,y,z],"tag":"Untagged","layer":0,"text":"...",
//     "animation":"Run"}]}
// Objects in scene order; rotation in Euler degrees (world); scale is local;
// "text" appears when the object carries a text label, "animation" (the state
// playing) when it carries an animation controller with an asset.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace app {

std::string DumpScene(const engine::Scene& scene, double time);

}  // namespace app
