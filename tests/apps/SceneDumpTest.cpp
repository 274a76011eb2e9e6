#include <gtest/gtest.h>

#include "apps/common/SceneDump.h"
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
    EXPECT_NE(dump.find(R"("path":"Waver","active":true)"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("layer":0,"animation":"Wave"})"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("animation", dump.find(R"("path":"Still")")), std::string::npos)
        << "no state without an asset";
}

}  // namespace
