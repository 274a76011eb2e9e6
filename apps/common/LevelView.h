// What a player sees of a level in play: the character, the fire behind it, and
// the walls (with the hit points on their labels), pickups, fields and the final
// block ahead, each with its footprint on the track (x and z extents). Read fresh
// from the scene whenever asked; nothing is cached between frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "game/Gameplay/Equip.h"
#include "game/Gameplay/ToolTypes.h"

namespace engine {
class SceneObject;
}

namespace app {

enum class SeenKind { Wall, Tool, Clothing, Field, FinalBlock };

struct SeenThing {
    SeenKind kind = SeenKind::Wall;
    float xMin = 0.f, xMax = 0.f, zMin = 0.f, zMax = 0.f;
    // Walls: the hit points the label shows (-1 when it shows none), and whether the
    // wall is of the kind that takes clothing.
    int hitPoints = -1;
    bool takesClothing = false;
    ToolTypes tool = ToolTypes::Hand;
    Equip slot = Equip::hat;
    const engine::SceneObject* object = nullptr;
};

struct LevelView {
    bool playing = false;  // a character and a level are in the scene
    engine::Vec3 character{};
    float characterRadius = 0.4f;
    std::optional<engine::Vec3> fire;
    std::vector<SeenThing> things;  // every active wall, pickup, field and final block
};

// Looks at the level under the level controller and the character.
LevelView LookAtLevel();

}  // namespace app
