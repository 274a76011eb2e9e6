/*
 * Drives Outfit in a loaded scene where the hat presets come from two template files and one
 * inactive scene object, and the shirt slot names no mount. SetUp builds that scene and looks up
 * the component and the hat mount that the tests share. The tests change the outfit through
 * ShowPreset and read the outcome back through ShownPreset and ShownObject, the pieces' active
 * flags and the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Outfit.h"
#include "tests/support/ContentFixture.h"

namespace {

using engine::Outfit;
using engine::OutfitSlot;
using testing::HasSubstr;

class OutfitTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.AddFile("outfit/Cap.json", R"({"type": "Template", "object": {"name": "Cap",
            "position": [0, 0.2, 0], "scale": [1.1, 1.1, 1.1], "children": [{"name": "Brim"}]}})");
        content.AddFile("outfit/TopHat.json",
                        R"({"type": "Template", "object": {"name": "TopHat"}})");
        content.AddFile("outfit/Shirt.json", R"({"type": "Template", "object": {"name": "Tee"}})");
        content.AddFile("s.json", R"({"type": "Scene", "objects": [
          {"name": "Player", "components": [{"type": "Outfit",
             "hat": {"presets": ["outfit/Cap.json", "outfit/TopHat.json", "Wardrobe/Bandana"],
                     "mount": "Player/Model/Head/HatMount"},
             "shirt": {"presets": ["outfit/Shirt.json"]}}],
           "children": [{"name": "Model", "children": [{"name": "Head", "children": [
             {"name": "HatMount", "position": [0, 1.8, 0]}]}]}]},
          {"name": "Wardrobe", "children": [{"name": "Bandana", "active": false}]}]})");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on the
        // lookups below after a failed load.
        ASSERT_TRUE(content.LoadScene(scene, "s.json"));
        outfit = scene.FindObject("Player")->GetComponent<Outfit>();
        mount = scene.FindObject("Player/Model/Head/HatMount");
    }

    testing_support::ContentFixture content;
    engine::Scene scene;
    Outfit* outfit = nullptr;
    engine::SceneObject* mount = nullptr;
};

TEST_F(OutfitTest, CountsThePresetsOfEachSlot) {
    // Pants, Shoes and Accessory do not appear in the scene's JSON and must count as 0.
    const std::pair<OutfitSlot, int> counts[] = {{OutfitSlot::Hat, 3},
                                                 {OutfitSlot::Shirt, 1},
                                                 {OutfitSlot::Pants, 0},
                                                 {OutfitSlot::Shoes, 0},
                                                 {OutfitSlot::Accessory, 0}};
    for (const auto& [slot, count] : counts) {
        EXPECT_EQ(outfit->PresetCount(slot), count) << ToName(slot);
        EXPECT_EQ(outfit->ShownPreset(slot), -1) << "nothing is shown at first";
    }
}

TEST_F(OutfitTest, ShowingAPresetCopiesItsTemplateUnderTheMountOnceAndHidesTheLastOne) {
    outfit->ShowPreset(OutfitSlot::Hat, 0);
    EXPECT_EQ(outfit->ShownPreset(OutfitSlot::Hat), 0);
    engine::SceneObject* cap = outfit->ShownObject(OutfitSlot::Hat);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->Parent(), mount);
    EXPECT_EQ(cap->Name(), "Cap");
    EXPECT_EQ(cap->GetTransform().LocalPosition(), (engine::Vec3{0.f, 0.2f, 0.f}))
        << "the copy keeps the template's local placement";
    EXPECT_NE(cap->FindChild("Brim"), nullptr);
    EXPECT_TRUE(cap->ActiveInHierarchy());

    outfit->ShowPreset(OutfitSlot::Hat, 2);  // an inactive object of the scene as template
    engine::SceneObject* bandana = outfit->ShownObject(OutfitSlot::Hat);
    ASSERT_NE(bandana, nullptr);
    EXPECT_TRUE(bandana->ActiveInHierarchy());
    EXPECT_FALSE(cap->ActiveSelf()) << "the previous piece is hidden";
    EXPECT_FALSE(scene.FindObject("Wardrobe/Bandana")->ActiveSelf()) << "the template stays";

    // The count is taken once both pieces exist, so a second copy of the cap would raise it.
    const std::size_t objects = scene.ObjectCount();
    outfit->ShowPreset(OutfitSlot::Hat, 0);
    EXPECT_EQ(outfit->ShownObject(OutfitSlot::Hat), cap) << "the copy is reused";
    EXPECT_EQ(scene.ObjectCount(), objects);
    EXPECT_TRUE(cap->ActiveSelf());
    EXPECT_FALSE(bandana->ActiveSelf());

    // -1 is the valid request for nothing: the cap is hidden but stays in the scene, so
    // ShownObject turns null while cap can still be read.
    outfit->ShowPreset(OutfitSlot::Hat, -1);
    EXPECT_EQ(outfit->ShownPreset(OutfitSlot::Hat), -1);
    EXPECT_FALSE(cap->ActiveSelf());
    EXPECT_EQ(outfit->ShownObject(OutfitSlot::Hat), nullptr);
}

TEST_F(OutfitTest, AnIndexOutOfRangeLogsAnErrorAndShowsNothing) {
    outfit->ShowPreset(OutfitSlot::Hat, 1);
    engine::SceneObject* topHat = outfit->ShownObject(OutfitSlot::Hat);
    // With three presets the valid indices are 0 to 2, so 3 is the first past the end; -2 is tried
    // because -1 is a legal request. The hat is already hidden after the first round, so the
    // second only shows that it stays so.
    for (const int bad : {3, -2}) {
        engine::ScopedLogCapture log;
        outfit->ShowPreset(OutfitSlot::Hat, bad);
        ASSERT_EQ(log.sink.entries.size(), 1u);
        EXPECT_EQ(log.sink.entries[0].level, engine::LogLevel::Error);
        // Only the start of the count is matched here; the Pants case below pins the whole line,
        // including the context object.
        EXPECT_THAT(log.sink.entries[0].text,
                    HasSubstr("slot Hat has no preset " + std::to_string(bad) + " (it has 3"));
        EXPECT_EQ(outfit->ShownPreset(OutfitSlot::Hat), -1);
        EXPECT_FALSE(topHat->ActiveSelf());
    }
    engine::ScopedLogCapture log;
    outfit->ShowPreset(OutfitSlot::Pants, 0);
    EXPECT_EQ(log.sink.Lines(),
              (std::vector<std::string>{"[error] Outfit: slot Pants has no preset 0 (it has 0; -1 "
                                        "shows nothing) (context: Player)"}));
}

TEST_F(OutfitTest, ASlotWithoutAMountUsesTheOutfitsObjectAndLostCopiesAreMadeAgain) {
    outfit->ShowPreset(OutfitSlot::Shirt, 0);
    engine::SceneObject* tee = outfit->ShownObject(OutfitSlot::Shirt);
    ASSERT_NE(tee, nullptr);
    EXPECT_EQ(tee->Parent(), scene.FindObject("Player"));

    scene.Destroy(*tee);
    // The destruction is carried out here. From now on tee must not be used, so the test asks the
    // outfit again instead.
    scene.FlushDestroyed();
    EXPECT_EQ(outfit->ShownObject(OutfitSlot::Shirt), nullptr);
    // The remembered copy is gone, so the same index has to build a new one rather than reuse it.
    outfit->ShowPreset(OutfitSlot::Shirt, 0);
    ASSERT_NE(outfit->ShownObject(OutfitSlot::Shirt), nullptr);
    EXPECT_TRUE(outfit->ShownObject(OutfitSlot::Shirt)->ActiveInHierarchy());
}

}  // namespace
