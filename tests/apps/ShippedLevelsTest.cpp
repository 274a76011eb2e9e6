// The shipped levels hold what the game expects of a level, so that a level added
// later is caught here and not halfway through a play: walls on layer 10 that
// find their set, with a hit-point label and kinematic pieces under a destruction
// animator; the final block at the end of a road 20 to 40 seconds of running long,
// with a floor all the way. Together the twenty levels use every tool, clothing
// slot, wall set and field the game has. (Whether they can be won, and how close
// the fire comes, is the level check's: ShippedLevelCheckTest.)
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/assembly/EngineTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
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
#include "game/Gameplay/PlayerSettingsOBJ.h"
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

// Whether the level's solid floor (boxes whose top is at ground level) runs
// unbroken under the middle of the road from z `from` to z `to`.
bool FloorCovers(const engine::SceneObject& level, float from, float to) {
    std::vector<std::pair<float, float>> spans;
    std::vector<engine::BoxCollider*> boxes;
    level.GetComponentsInChildren(boxes, true);
    for (const engine::BoxCollider* box : boxes) {
        const engine::Transform& t = box->GetTransform();
        const engine::Vec3 centre = t.TransformPoint(box->Center());
        const engine::Vec3 half = engine::Scale(box->Size(), t.LossyScale()) * 0.5f;
        const bool ground = !box->IsTrigger() && std::abs(centre.y + std::abs(half.y)) < 0.05f;
        if (ground && std::abs(centre.x - 2.5f) < std::abs(half.x))
            spans.emplace_back(centre.z - std::abs(half.z), centre.z + std::abs(half.z));
    }
    std::sort(spans.begin(), spans.end());
    float reached = from;
    for (const auto& [a, b] : spans) {
        if (a > reached)
            break;
        reached = std::max(reached, b);
    }
    return reached >= to;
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
    auto* player = loader->Load<PlayerSettingsOBJ>("settings/Player.json", errors);
    ASSERT_NE(player, nullptr) << errors.FormatAll();
    const auto levels = Levels();
    for (engine::SceneObject* level : levels) {
        ASSERT_NE(level, nullptr);
        SCOPED_TRACE(level->Name());

        const auto walls = All<Obstacle>(*level);
        EXPECT_FALSE(walls.empty());
        for (Obstacle* wall : walls) {
            const engine::SceneObject& object = wall->Owner();
            SCOPED_TRACE(object.Name());
            EXPECT_EQ(object.Layer(), 10);
            ASSERT_NE(sets.GetSet(object.Name()), nullptr) << "no set matches the wall's name";
            const auto* solid = object.GetComponent<engine::BoxCollider>();
            ASSERT_NE(solid, nullptr);
            EXPECT_FALSE(solid->IsTrigger());
            EXPECT_NE(object.GetComponentInChildren<engine::TextLabel>(true), nullptr);
            const auto* animator = object.GetComponentInChildren<CustomDestructionAnimator>(true);
            ASSERT_NE(animator, nullptr);
            const auto pieces = All<engine::Rigidbody>(animator->Owner());
            EXPECT_GE(pieces.size(), 2u);
            for (const engine::Rigidbody* piece : pieces)
                EXPECT_TRUE(piece->IsKinematic()) << piece->Owner().Name();
        }

        const auto finals = All<FinalBlock>(*level);
        ASSERT_EQ(finals.size(), 1u);
        const float end = Z(*finals[0]);
        for (const auto* wall : walls)
            EXPECT_LT(Z(*wall), end);
        for (const auto* pickup : All<Pickable>(*level))
            EXPECT_LE(Z(*pickup), end);
        // The character starts at z 2 and runs at the player speed.
        const float seconds = (end - 2.f) / player->speed;
        EXPECT_GE(seconds, 20.f);
        EXPECT_LE(seconds, 40.f);
        EXPECT_TRUE(FloorCovers(*level, 0.f, end + 1.f)) << "no floor under the whole road";
    }
}

TEST_F(ShippedLevelsTest, TheLevelsTogetherUseEveryToolSlotWallSetAndField) {
    const auto levels = Levels();
    EXPECT_EQ(levels.size(), 20u);
    std::set<ToolTypes> tools;
    std::set<Equip> slots;
    std::set<std::string> walls;
    bool pool = false;
    bool pad = false;
    bool loose = false;
    for (engine::SceneObject* level : levels) {
        for (const ToolsUpgrade* tool : All<ToolsUpgrade>(*level))
            tools.insert(tool->Type());
        for (const EquipUpgrade* piece : All<EquipUpgrade>(*level))
            slots.insert(piece->Type());
        for (const Obstacle* wall : All<Obstacle>(*level)) {
            if (const ObstacleSet* set = Sets().GetSet(wall->Owner().Name()))
                walls.insert(set->prefab->Name());
        }
        pool = pool || !All<BuoyancyFIeld>(*level).empty();
        pad = pad || !All<ForceField>(*level).empty();
        for (const engine::Rigidbody* body : All<engine::Rigidbody>(*level))
            loose = loose || !body->IsKinematic();
    }
    EXPECT_EQ(tools, (std::set<ToolTypes>{ToolTypes::Axe, ToolTypes::Ram, ToolTypes::Sledge}));
    EXPECT_EQ(slots, (std::set<Equip>{Equip::hat, Equip::shirt, Equip::pants, Equip::shoes}));
    EXPECT_EQ(walls.size(), Sets().obstacleSet().size()) << "a wall set no level uses";
    EXPECT_TRUE(pool && pad && loose);
}

}  // namespace
