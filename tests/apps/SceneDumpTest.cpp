/*
 * Checks the text that DumpScene makes of a scene, using small scenes written as JSON, added to a
 * content fixture and loaded from there. One test searches the raw text for the animation state of
 * a controller; the other parses the text and compares the component list of every object. Both
 * dump right after loading, with no frame run in between, so what they see is the state that
 * loading and the test's own calls have left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "apps/common/SceneDump.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/ContentFixture.h"

namespace {

TEST(SceneDumpTest, ObjectsWithAnAnimationControllerShowTheStatePlaying) {
    testing_support::ContentFixture content;
    content.AddFile("anim/A.controller.json", R"({"type": "AnimationControllerAsset",
        "states": [{"name": "Wave"}]})");
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Waver", "components": [{"type": "AnimationController",
                                          "controller": "anim/A.controller.json"}]},
        {"name": "Still", "components": [{"type": "AnimationController"}]}]})");
    engine::Scene scene;
    ASSERT_TRUE(content.LoadScene(scene, "s.json"));
    const std::string dump = app::DumpScene(scene, 0.0);
    // These searches rely on the order in which members are written, here "path" before "active",
    // so a new member between them means changing the test.
    EXPECT_NE(dump.find(R"("path":"Waver","active":true)"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("layer":0,"animation":"Wave"})"), std::string::npos) << dump;
    // The search for "animation" starts at the entry of Still and runs to the end of the text.
    // Still must therefore stay the last object, or the state of a later one would be found.
    EXPECT_EQ(dump.find("animation", dump.find(R"("path":"Still")")), std::string::npos)
        << "no state without an asset";
}

TEST(SceneDumpTest, ComponentsThatAreSeenOrHeardShowTheirEnabledFlagPlayingAndEmitting) {
    testing_support::ContentFixture content;
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Window", "components": [{"type": "Canvas", "enabled": false}]},
        {"name": "Cam", "components": [{"type": "Camera"}]},
        {"name": "Wall", "components": [{"type": "MeshRenderer"}, {"type": "Probe"},
                                        {"type": "BoxCollider", "enabled": false}]},
        {"name": "Speaker", "components": [{"type": "AudioSource"}]},
        {"name": "Mute", "components": [{"type": "AudioSource"}]},
        {"name": "Sparks", "components": [{"type": "ParticleEffect"}]},
        {"name": "Dull", "components": [{"type": "ParticleEffect", "playOnCreate": false}]},
        {"name": "Plain", "components": [{"type": "Probe"}]}]})");
    testing_support::World world;
    ASSERT_TRUE(content.LoadScene(world.scene, "s.json"));
    const auto clip = engine::AudioClip::Tone("Beep", 1.f);
    auto* speaker = world.scene.FindObject("Speaker")->GetComponent<engine::AudioSource>();
    // The source gets a bare pointer while the test keeps the clip, so the clip has to live until
    // the dump, which reads its name, is made.
    speaker->clip = clip.get();
    speaker->Play();

    const nlohmann::json doc = nlohmann::json::parse(app::DumpScene(world.scene, 0.0));
    std::map<std::string, nlohmann::json> byPath;
    // An object without a component list is stored as null, which keeps it apart from one with an
    // empty list and from one missing in the dump.
    for (const auto& object : doc["objects"])
        byPath[object["path"]] = object.contains("components") ? object["components"] : nullptr;
    // Wall keeps its two listed components in their order while the Probe between them is left
    // out, and Plain, having only a Probe, gets no list. Mute has no clip, so its name is empty
    // and it is not playing; Dull differs from Sparks only by playOnCreate.
    const std::map<std::string, nlohmann::json> expected = {
        {"Window", nlohmann::json::parse(R"([{"type":"Canvas","enabled":false}])")},
        {"Cam", nlohmann::json::parse(R"([{"type":"Camera","enabled":true}])")},
        {"Wall", nlohmann::json::parse(R"([{"type":"MeshRenderer","enabled":true},
                                           {"type":"BoxCollider","enabled":false}])")},
        {"Speaker", nlohmann::json::parse(R"([{"type":"AudioSource","enabled":true,
                                              "clip":"Beep","playing":true}])")},
        {"Mute", nlohmann::json::parse(R"([{"type":"AudioSource","enabled":true,
                                           "clip":"","playing":false}])")},
        {"Sparks", nlohmann::json::parse(R"([{"type":"ParticleEffect","enabled":true,
                                             "emitting":true}])")},
        {"Dull", nlohmann::json::parse(R"([{"type":"ParticleEffect","enabled":true,
                                           "emitting":false}])")},
        {"Plain", nullptr},
    };
    // Comparing whole maps also catches an object too many or a member nobody expected.
    EXPECT_EQ(byPath, expected);
}

}  // namespace
