// What a player sees of a level in play: the character, the fire behind it, and
// the walls (with the hit points on their labels), pickups, fields, loose bodies
// (crates, barrels, flying wall pieces) and the final block ahead, each with its
// footprint on the track (x and z extents). Read fresh from the scene whenever
// asked. Looking at the whole level walks it; a LevelIndex looks at a stretch of
// it for what lies there, and callers that need only the character and the fire
// ask for just those.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/TrackWindow.h"
#include "engine/math/Vec.h"
#include "engine/scene/Handle.h"
#include "game/Gameplay/Equip.h"
#include "game/Gameplay/ToolTypes.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

class PickAbleIngredient;

namespace app {

enum class SeenKind { Wall, Tool, Clothing, Field, Body, FinalBlock };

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
    // Every active wall, pickup not yet taken, field, loose body and final block.
    std::vector<SeenThing> things;
};

// The level in play: the last child of the level controller's pivot (the one just
// built, while the old one waits for its destruction), or null.
engine::SceneObject* CurrentLevel();
// Looks at the level under the level controller and the character.
LevelView LookAtLevel();
// The same without the things: where the character and the fire are.
LevelView LookAtCharacterAndFire();

// The things of the level in play, listed once per level (the first look after
// it is built) and kept in track order, so that a look at the stretch around the
// character reads only what stands there, however long the level. Walls,
// pickups, fields and the final block stand where the level put them: they are
// found by their place along the track through a window that moves on with the
// character. Loose bodies move, so every one of the level's few is looked at.
// What is read of each (hit points, taken or not, active, being destroyed, the
// footprint) is read fresh; things added to the level after it was listed are
// not seen. The things come in LookAtLevel's order.
class LevelIndex {
public:
    // What LookAtLevel sees, with only the things whose footprint reaches from
    // `behind` units behind the character to `ahead` units ahead of it.
    LevelView LookAround(float behind, float ahead);
    // The level's tap-to-pick items in scene order (listed as the things are).
    const std::vector<engine::Handle<PickAbleIngredient>>& BonusItems();

    static constexpr float kEverything = std::numeric_limits<float>::infinity();

private:
    enum class Source : std::uint8_t { Wall, Tool, Clothing, Buoyancy, Force, Body, Final };
    struct Entry {
        engine::Handle<engine::Component> component;
        Source source = Source::Wall;
        std::uint32_t order = 0;  // LookAtLevel's order
        float zMin = 0.f, zMax = 0.f;
    };

    // Lists the level in play again when it is not the listed one.
    engine::SceneObject* Refresh();
    void List(engine::SceneObject& level);
    template <class T>
    void ListAll(engine::SceneObject& level, Source source, std::uint32_t& order);
    // Reads the entry's thing as a player sees it; false when it is gone or not
    // one a player would count.
    static bool See(const Entry& entry, SeenThing& out);

    engine::Handle<engine::SceneObject> level_;
    std::vector<Entry> standing_;  // by zMin
    std::vector<Entry> loose_;     // loose bodies, in order
    std::vector<engine::Handle<PickAbleIngredient>> bonus_;
    float longest_ = 0.f;  // the longest standing footprint along the track
    TrackWindow window_;
    std::vector<const Entry*> near_;  // a look's entries, kept for the capacity
};

}  // namespace app
