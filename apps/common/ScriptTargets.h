// What a pointer script's click and text commands name, found in a running scene.
//
//   TYPE.FIELD  the object that authored field FIELD of the first component whose
//               type is TYPE (in scene order, inactive objects included) refers to
//               (a reference to an object, its transform or one of its components)
//   PATH        the scene object at that path of names ("Canvas/Window/Play")
// A name of the first form is two identifiers joined by one dot; anything else is
// a path. Failures say what was missing.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/scene/Scene.h"

namespace app {

bool IsFieldTarget(const std::string& name);

// The named object, or null with the reason in `error`.
engine::SceneObject* FindScriptTarget(engine::Scene& scene, const std::string& name,
                                      std::string& error);

// The rectangle of the named interface element on the screen (pixels, origin at
// the bottom-left), or nullopt with the reason in `error` (not found, no
// RectTransform, or inactive: a developer control without --dev, say);
// FindInterfaceCentre gives its centre.
std::optional<engine::Rect> FindInterfaceRect(engine::Scene& scene, const std::string& name,
                                              std::string& error);
std::optional<engine::Vec2> FindInterfaceCentre(engine::Scene& scene, const std::string& name,
                                                std::string& error);

}  // namespace app
