// The shipped levels hold what the game expects of a level, so that a level added
// later is caught here and not halfway through a play: walls on layer 10 that
// find their set, with a hit-point label and kinematic pieces under a destruction
// animator; tool and clothing pickups; a wall that strips equipment; a field with
// loose bodies; the final block at the end of the road.
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/content/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/ui/TextLabel.h"
#include "game/Core/Levels/LevelsSetting.h"
#include "game/GameTypes.h"
#include "game/Gameplay/BuoyancyFIeld.h"
#include "game/Gameplay/CustomDestructionAnimator.h"
#include "game/Gameplay/EquipUpgrade.h"
#include "game/Gameplay/FinalBlock.h"
#include "game/Gameplay/ForceField.h"
#include "game/Gameplay/Obstacle.h"
#include "game/Gameplay/ObstaclesSettings.h"
#include "game/Gameplay/ToolsUpgrade.h"

namespace {

using TELO::Core::Levels::LevelsSetting;

// Reads the shipped content through the real loader, without running the game. Levels() turns the
// level list into templates, Sets() gives the wall sets, and All() collects components below an
// object for the checks.
class ShippedLevelsTest : public testing::Test {
protected:
    ShippedLevelsTest() : source(RUNNER_CONTENT_DIR) {
        // Both sets of types are registered before the loader is built on the registry and before
        // any file is loaded through it.
        engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        loader = std::make_unique<engine::ContentLoader>(source, registry);
    }

    // The level templates in list order, read through their LevelsSetting files.
    std::vector<engine::SceneObject*> Levels() {
        std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/settings/Levels.json");
        const nlohmann::json list = nlohmann::json::parse(in);
        std::vector<engine::SceneObject*> levels;
        for (const auto& path : list.at("_levels")) {
            auto* setting = loader->Load<LevelsSetting>(path.get<std::string>(), errors);
            // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning
            // void. A setting that fails to load is reported and left out, so the list can be
            // shorter than the file's.
            EXPECT_NE(setting, nullptr) << path << "\n" << errors.FormatAll();
            if (setting != nullptr)
                levels.push_back(setting->LevelPrefab());
        }
        return levels;
    }

    const ObstaclesSettings& Sets() {
        auto* sets = loader->Load<ObstaclesSettings>("settings/Obstacles.json", errors);
        EXPECT_NE(sets, nullptr) << errors.FormatAll();
        return *sets;
    }

    template <class T>
    static std::vector<T*> All(const engine::SceneObject& root) {
        // The vector's element type selects which component type is collected.
        std::vector<T*> found;
        root.GetComponentsInChildren(found, true);
        return found;
    }

    // The source and the registry are declared before the loader that is built from them, so they
    // outlive it on destruction.
    engine::DirectorySource source;
    engine::TypeRegistry registry;
    std::unique_ptr<engine::ContentLoader> loader;
    engine::ContentErrors errors;
};

// Position along the road: the final block is expected to have the largest value.
float Z(const engine::Component& c) {
    return c.GetTransform().Position().z;
}

TEST_F(ShippedLevelsTest, NoWallSetNameOccursInsideAnother) {
    const auto& sets = Sets().obstacleSet();
    // With fewer than two sets the loops below would compare nothing and pass.
    ASSERT_GE(sets.size(), 2u);
    for (const auto& a : sets) {
        for (const auto& b : sets) {
            // Compares addresses and not names, so two separate sets with the same name are still
            // checked against each other and fail. Each pair comes up in both orders, which is why
            // one `find` per step is enough.
            if (&a != &b) {
                EXPECT_EQ(b.prefab->Name().find(a.prefab->Name()), std::string::npos)
                    << a.prefab->Name() << " inside " << b.prefab->Name();
            }
        }
    }
}

TEST_F(ShippedLevelsTest, EveryLevelHoldsWhatTheGameExpectsOfALevel) {
    const ObstaclesSettings& sets = Sets();
    const auto levels = Levels();
    // Keeps the test from passing on an empty or nearly empty list.
    ASSERT_GE(levels.size(), 3u);
    for (engine::SceneObject* level : levels) {
        // A setting can load and still have no template. That stops the whole test here, as
        // everything below dereferences the level.
        ASSERT_NE(level, nullptr);
        // Together with the trace for each wall further down, this puts the level's and the wall's
        // name into every failure message.
        SCOPED_TRACE(level->Name());

        const auto walls = All<Obstacle>(*level);
        EXPECT_FALSE(walls.empty());
        // Gathered over all walls of the level and checked after the loop: one wall whose set
        // destroys equipment is enough.
        bool strips = false;
        for (Obstacle* wall : walls) {
            const engine::SceneObject& object = wall->Owner();
            SCOPED_TRACE(object.Name());
            EXPECT_EQ(object.Layer(), 10);
            // The lookup takes the object's full name, which may carry a suffix, as in "BrickWall
            // (1)". This is where set names contained in one another would make the match
            // ambiguous.
            const ObstacleSet* set = sets.GetSet(object.Name());
            ASSERT_NE(set, nullptr) << "no set matches the wall's name";
            strips = strips || set->_destroysEquip;
            const auto* solid = object.GetComponent<engine::BoxCollider>();
            ASSERT_NE(solid, nullptr);
            EXPECT_FALSE(solid->IsTrigger());
            EXPECT_NE(object.GetComponentInChildren<engine::TextLabel>(true), nullptr);
            const auto* animator = object.GetComponentInChildren<CustomDestructionAnimator>(true);
            ASSERT_NE(animator, nullptr);
            // Searched from the animator's object and not from the wall, so bodies elsewhere under
            // the wall do not count as pieces.
            const auto pieces = All<engine::Rigidbody>(animator->Owner());
            EXPECT_GE(pieces.size(), 2u);
            for (const engine::Rigidbody* piece : pieces)
                EXPECT_TRUE(piece->IsKinematic()) << piece->Owner().Name();
        }
        EXPECT_TRUE(strips) << "no wall strips equipment";

        EXPECT_FALSE(All<ToolsUpgrade>(*level).empty());
        EXPECT_FALSE(All<EquipUpgrade>(*level).empty());
        // Either kind of field will do; this fails only when a level has neither.
        EXPECT_FALSE(All<BuoyancyFIeld>(*level).empty() && All<ForceField>(*level).empty());
        // This list also takes in the wall pieces, but those were expected to be kinematic above,
        // so the loose body has to be something else.
        const auto loose = All<engine::Rigidbody>(*level);
        EXPECT_TRUE(std::any_of(loose.begin(), loose.end(), [](const engine::Rigidbody* body) {
            return !body->IsKinematic();
        })) << "no loose body for the field to push";

        const auto finals = All<FinalBlock>(*level);
        // Fatal, because the position checks below index the first entry.
        ASSERT_EQ(finals.size(), 1u);
        for (const auto* wall : walls)
            EXPECT_LT(Z(*wall), Z(*finals[0]));
        // Unlike a wall, a pickup may stand level with the final block, but not beyond it.
        for (const auto* pickup : All<Pickable>(*level))
            EXPECT_LE(Z(*pickup), Z(*finals[0]));
    }
}

}  // namespace
