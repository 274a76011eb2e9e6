/*
 * Loads scenes, templates and settings assets from JSON held in memory and checks the resolved
 * objects or the exact error lines. The component and asset types below describe their fields to
 * the loader through Reflect, which is where the field names in the errors come from. Most failing
 * scenes go through Errors(), which loads one into an empty scene and returns its formatted
 * errors. Two tests stand apart from the loader: one reads through layered sources, the other
 * normalizes content paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/Probe.h"

namespace {

using testing_support::ContentFixture;
using testing_support::Probe;

// A settings asset with a field for each kind of value the tests need: plain, enumerated, listed,
// referring and bounded. A field the file does not name keeps the initial value given below, so a
// test can write just the member it is about.
class Tuning : public engine::SettingsAsset {
    ENGINE_ASSET(Tuning)
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("mode", mode);
        v.Field("steps", steps);
        v.Field("prefab", prefab);
        // Bounds turns a value outside the range into a load error instead of clamping it. The
        // plain speed field above accepts whatever a float can hold.
        v.Field("rate", rate, engine::Bounds{0.f, 100.f});
        // Whole-number bounds make the message speak of an integer, and a fraction such as 2.5 is
        // refused with the same text.
        v.Field("limit", limit, engine::Bounds{1, 10});
        // The bounds hold for each of the two numbers: [0, 6] is refused because of the 6.
        v.Field("lanes", lanes, engine::Bounds{0.f, 5.f});
    }
    struct Step {
        std::int32_t hp = 10;
        bool strong = false;
        // Entries of a list reflect themselves, and the loader puts the list's name and index in
        // front, as in 'steps[0].hp'.
        void Reflect(engine::FieldVisitor& v) {
            v.Field("hp", hp);
            v.Field("strong", strong);
        }
    };
    float speed = 3.f;
    engine::CameraRenderType mode = engine::CameraRenderType::Base;
    std::vector<Step> steps;
    // Filled from the path of a template file, and then points at that template's root object. A
    // settings asset belongs to no scene, so a path to a scene object is refused here.
    engine::SceneObject* prefab = nullptr;
    float rate = 1.f;
    std::int32_t limit = 1;
    engine::Vec2 lanes{};
};

// A component that cannot work without its target, a post for each of its
// guards and a positive count.
class Needy : public engine::Component {
    ENGINE_COMPONENT(Needy)
    void Reflect(engine::FieldVisitor& v) override {
        // kRequired makes a reference left empty a load error, so a loaded Needy has its target.
        v.Field("target", target, engine::kRequired);
        v.Field("guards", guards);
        v.Field("count", count);
    }
    struct Guard {
        engine::Handle<engine::SceneObject> post;
        // The requirement also holds inside list entries: a second guard written as {} is reported
        // as 'guards[1].post'.
        void Reflect(engine::FieldVisitor& v) { v.Field("post", post, engine::kRequired); }
    };
    std::vector<Guard> guards;
    void Validate(engine::ValidationReport& report) const override {
        // Names the field without its component; the loader adds the rest, so the error line reads
        // 'Needy.count'. The default of 1 passes.
        if (count < 1)
            report.Error("count", "expected a positive count");
    }
    engine::SceneObject* target = nullptr;
    std::int32_t count = 1;
};

// A list of components of any type, and one reference that must be a camera.
class Gallery : public engine::Component {
    ENGINE_COMPONENT(Gallery)
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("entries", entries);
        v.Field("camera", camera);
    }
    // Any component fits this element type, so a reference without a type takes the first
    // component of the object it names.
    std::vector<engine::Component*> entries;
    // The field's type limits what it accepts: a reference to a Probe is an error here although
    // the object exists.
    engine::Camera* camera = nullptr;
};

// A component that reads a settings asset.
class Tuned : public engine::Component {
    ENGINE_COMPONENT(Tuned)
    void Reflect(engine::FieldVisitor& v) override { v.Field("tuning", tuning); }
    // Together with Tuning's prefab this lets an asset and a template refer to each other, which
    // the test of failed files relies on.
    Tuning* tuning = nullptr;
};

class ContentLoaderTest : public ::testing::Test {
protected:
    ContentLoaderTest() {
        // Types are looked up by the names written in the JSON, so they are registered before a
        // test loads anything. A name without a registered type is a load error.
        content.registry.RegisterSettingsAsset<Tuning>();
        content.registry.RegisterComponent<Needy>();
        content.registry.RegisterComponent<Gallery>();
        content.registry.RegisterComponent<Tuned>();
    }

    // Loads a scene expected to fail and returns its error lines.
    std::vector<std::string> Errors(const std::string& sceneJson) {
        // Each call puts its scene at the same path in place of the one before, so a test can call
        // this repeatedly and expect the same file name at the start of each line.
        content.AddFile("scenes/bad.json", sceneJson);
        engine::Scene scene;
        // Collected anew for each call, so errors of an earlier load do not mix in.
        engine::ContentErrors errors;
        EXPECT_FALSE(content.Loader().LoadScene(scene, "scenes/bad.json", errors));
        // Loading is all or nothing: one error anywhere leaves the scene without objects, even
        // those that had no problem.
        EXPECT_EQ(scene.ObjectCount(), 0u) << "a failed load leaves nothing behind";
        std::vector<std::string> lines;
        for (const auto& e : errors.All())
            lines.push_back(e.Format());
        return lines;
    }

    ContentFixture content;
};

TEST_F(ContentLoaderTest, ReferencesResolveToObjectsComponentsTemplatesAndAssets) {
    // The target is a path that starts at the template's root. It must still lead to the piece
    // when a copy of the template gets another name, as 'Wall (1)' does below.
    content.AddFile("walls/Wall.json", R"({"type": "Template", "object": {"name": "Wall",
        "components": [{"type": "Probe", "label": "wall", "target": "Wall/Piece"}],
        "children": [{"name": "Piece"}]}})");
    // Each step gives just one of its two fields, to show that the other keeps its default. The
    // prefab is a path to a content file.
    content.AddFile("settings/Tuning.json", R"({"type": "Tuning", "speed": 4.5, "mode": "Overlay",
        "steps": [{"hp": 3}, {"strong": true}], "prefab": "walls/Wall.json"})");
    // Cam refers to Overlay before Overlay appears, so references can be resolved only once the
    // objects exist. The render type is given by number here and by name in the asset above; both
    // forms are accepted. The raw string needs the delimiter j because the text \"Wall (1)\"
    // contains a closing bracket followed by a quote, which would end a plain one.
    content.AddFile("s.json", R"j({"type": "Scene", "objects": [
        {"name": "Cam", "components": [{"type": "Camera", "stack": ["Overlay"]}]},
        {"name": "Overlay", "components": [{"type": "Camera", "renderType": 1}]},
        {"name": "User", "components": [{"type": "Probe", "target": "Cam", "number": -3}]},
        {"template": "walls/Wall.json", "name": "Wall (1)", "position": [1, 2, 3],
         "overrides": {"Probe": {"label": "first wall"}}}]})j");
    engine::Scene scene;
    ASSERT_TRUE(content.LoadScene(scene, "s.json"));

    auto* cam = scene.FindObject("Cam")->GetComponent<engine::Camera>();
    ASSERT_EQ(cam->Stack().size(), 1u);
    // The stack names an object but holds cameras, so the reference resolves to that object's
    // Camera component.
    EXPECT_EQ(cam->Stack()[0].Get(), scene.FindObject("Overlay")->GetComponent<engine::Camera>());
    EXPECT_EQ(scene.FindObject("User")->GetComponent<Probe>()->target.Get(),
              scene.FindObject("Cam"));

    engine::SceneObject* wall = scene.FindObject("Wall (1)");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetTransform().Position(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(wall->GetComponent<Probe>()->label, "first wall");
    EXPECT_EQ(wall->GetComponent<Probe>()->target.Get(), wall->FindChild("Piece"))
        << "the copy's inner reference points into the copy";

    auto* tuning = content.Loader().Load<Tuning>("settings/Tuning.json", content.errors);
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning->Name(), "Tuning");
    EXPECT_FLOAT_EQ(tuning->speed, 4.5f);
    EXPECT_EQ(tuning->mode, engine::CameraRenderType::Overlay);
    ASSERT_EQ(tuning->steps.size(), 2u);
    EXPECT_EQ(tuning->steps[0].hp, 3);
    EXPECT_EQ(tuning->steps[1].hp, 10) << "defaults stay where the file is silent";
    EXPECT_TRUE(tuning->steps[1].strong);
    ASSERT_NE(tuning->prefab, nullptr);
    EXPECT_EQ(tuning->prefab->Name(), "Wall");
}

TEST_F(ContentLoaderTest, AComponentReferenceCanNameTheTypeOfEachEntry) {
    content.AddFile("parts/Unit.json", R"({"type": "Template", "object": {"name": "Unit",
        "components": [{"type": "Camera"}, {"type": "Probe", "label": "unit"}]}})");
    // The four entries cover the forms of a reference: an object with a type after the colon,
    // twice, an object alone, and a template file with a type. The file is not placed in the
    // scene, so its component can come only from the template itself.
    content.AddFile("s.json", R"({"type": "Scene", "objects": [
        {"name": "Both", "components": [{"type": "Camera"}, {"type": "Probe", "label": "both"}]},
        {"name": "G", "components": [{"type": "Gallery", "camera": "Both:Camera",
          "entries": ["Both:Probe", "Both:Camera", "Both", "parts/Unit.json:Probe"]}]}]})");
    engine::Scene scene;
    ASSERT_TRUE(content.LoadScene(scene, "s.json"));
    engine::SceneObject& both = *scene.FindObject("Both");
    const auto& entries = scene.FindObject("G")->GetComponent<Gallery>()->entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], both.GetComponent<Probe>());
    EXPECT_EQ(entries[1], both.GetComponent<engine::Camera>());
    EXPECT_EQ(entries[2], both.GetComponent<engine::Camera>())
        << "without a type, the first component that fits the field";
    // The list holds the base type, so the cast also checks that the entry is a Probe.
    auto* unit = dynamic_cast<Probe*>(entries[3]);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->label, "unit") << "the template's own component";
    EXPECT_EQ(scene.FindObject("G")->GetComponent<Gallery>()->camera,
              both.GetComponent<engine::Camera>());

    const std::string at = "scenes/bad.json: object 'G': field 'Gallery.";
    struct Case {
        const char* field;
        const char* reference;
        const char* message;
    };
    // Each case fails for one reason: a type that is not registered, a registered type the object
    // lacks, a path without an object, and a component of the wrong type for the field.
    // ElementsAre allows one error line and no others.
    for (const Case& c : {
             Case{"entries", "Both:Prbe", "unknown component type 'Prbe'"},
             Case{"entries", "Both:Needy", "object 'Both' has no Needy component"},
             Case{"entries", "Nowhere:Probe", "no object at that path"},
             Case{"camera", "Both:Probe", "expected a Camera, found a Probe"},
         }) {
        // The entries field is a list, so its value goes in brackets and its error place ends in
        // [0], as in 'Gallery.entries[0]'. The camera field takes the bare string and has no
        // index.
        const bool list = std::string(c.field) == "entries";
        const std::string value = std::string("\"") + c.reference + "\"";
        EXPECT_THAT(
            Errors(R"({"type": "Scene", "objects": [
            {"name": "Both", "components": [{"type": "Camera"}, {"type": "Probe"}]},
            {"name": "G", "components": [{"type": "Gallery", ")" +
                   std::string(c.field) + "\": " + (list ? "[" + value + "]" : value) + "}]}]}"),
            ::testing::ElementsAre(at + c.field + (list ? "[0]" : "") + "': reference '" +
                                   c.reference + "' does not resolve: " + c.message))
            << c.reference;
    }
}

TEST_F(ContentLoaderTest, EveryProblemIsReportedWithFileObjectAndField) {
    // Seven problems in one scene: one each at A, C, D and E, and three at A/B. Loading must go on
    // after a problem, so the unknown component on A does not hide the errors of its child B.
    const auto lines = Errors(R"({"type": "Scene", "objects": [
        {"name": "A", "components": [{"type": "Nope"}], "children": [
           {"name": "B", "components": [{"type": "Probe", "lable": "typo", "number": "seven",
                                         "target": "A/Missing"}]}]},
        {"name": "C", "components": [{"type": "Probe", "target": "../../etc/passwd.json"}]},
        {"name": "D", "components": [{"type": "Camera", "renderType": "Sideways"}]},
        {"name": "E", "layer": 40}]})");
    const std::vector<std::string> expected = {
        "scenes/bad.json: object 'A': field 'Nope': unknown component type 'Nope'",
        "scenes/bad.json: object 'A/B': field 'Probe.number': expected a 32-bit integer, found a "
        "string",
        "scenes/bad.json: object 'A/B': field 'Probe.lable': unknown field",
        "scenes/bad.json: object 'D': field 'Camera.renderType': 'Sideways' is not a "
        "CameraRenderType "
        "(expected one of Base, Overlay)",
        "scenes/bad.json: object 'E': field 'layer': expected a layer number from 0 to 31",
        "scenes/bad.json: object 'A/B': field 'Probe.target': reference 'A/Missing' does not "
        "resolve: "
        "no object at that path",
        "scenes/bad.json: object 'C': field 'Probe.target': reference '../../etc/passwd.json' does "
        "not "
        "resolve: path leaves the content root",
    };
    // The order is left open, but a missing, extra or repeated line fails.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAreArray(expected));
}

TEST_F(ContentLoaderTest, ValuesAComponentCannotWorkWithStopTheSceneNamingTheField) {
    // The target is left out, the count is 0 and the second guard is empty. The first guard is
    // valid, which shows that the index in the error is that of the bad entry.
    const auto lines = Errors(R"({"type": "Scene", "objects": [
        {"name": "A", "children": [{"name": "B", "components": [{"type": "Needy", "count": 0,
          "guards": [{"post": "A"}, {}]}]}]}]})");
    // The order is fixed here: missing required references come first, in the order Reflect names
    // the fields, then what Validate reports.
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "scenes/bad.json: object 'A/B': field 'Needy.target': must refer to something",
            "scenes/bad.json: object 'A/B': field 'Needy.guards[1].post': must refer to something",
            "scenes/bad.json: object 'A/B': field 'Needy.count': expected a positive count"}));
}

TEST_F(ContentLoaderTest, NumbersOutsideTheirRangesAndUnnamedEnumerationValuesAreRefused) {
    struct Case {
        const char* member;
        const char* error;  // after "settings/Tuning.json: field '..."
    };
    // The value is checked before it is narrowed to the field's type. 4294967306 is 2^32 + 10 and
    // would become a valid 10 if it were cut to 32 bits first. 3e38 fits a float but not the
    // bounds, while 1e39 does not fit a float at all; with bounds the message gives the range,
    // without them the limits of the type. A number for an enumeration must belong to one of its
    // values.
    for (const Case c : {
             Case{R"("rate": 3e38)", "rate': expected a number from 0 to 100, found 3e+38"},
             Case{R"("rate": -0.5)", "rate': expected a number from 0 to 100, found -0.5"},
             Case{R"("rate": 1e39)", "rate': expected a number from 0 to 100, found 1e+39"},
             Case{R"("speed": 1e39)",
                  "speed': expected a number within the float range (about -3.4e38 to 3.4e38), "
                  "found 1e+39"},
             Case{R"("limit": 0)", "limit': expected an integer from 1 to 10, found 0"},
             Case{R"("limit": 4294967306)",
                  "limit': expected an integer from 1 to 10, found 4294967306"},
             Case{R"("limit": 2.5)",
                  "limit': expected an integer from 1 to 10, found a "
                  "fractional number"},
             Case{R"("lanes": [0, 6])",
                  "lanes': expected an array of 2 numbers each from 0 to 5, found [0,6]"},
             Case{R"("mode": 99)",
                  "mode': 99 is the number of no CameraRenderType (expected one of Base, "
                  "Overlay)"},
             Case{R"("mode": -1)",
                  "mode': -1 is the number of no CameraRenderType (expected one of Base, "
                  "Overlay)"},
         }) {
        content.AddFile("settings/Tuning.json",
                        std::string(R"({"type": "Tuning", )") + c.member + "}");
        // A loader for each case, so the asset read under the same path in the case before cannot
        // be served again.
        engine::ContentLoader loader(content.source, content.registry);
        engine::ContentErrors errors;
        loader.LoadAsset("settings/Tuning.json", errors);
        // One wrong member gives one error. The check must end the test on failure, because the
        // next line reads the first entry.
        ASSERT_EQ(errors.Size(), 1u) << c.member << "\n" << errors.FormatAll();
        EXPECT_EQ(errors.All()[0].Format(), std::string("settings/Tuning.json: field '") + c.error);
    }
}

TEST_F(ContentLoaderTest, ObjectPlacementsMustBeFiniteAndWithinTheWorld) {
    // A's number overflows a float, while B's is an ordinary float that lies too far out. C shows
    // that the scale range is checked on the negative side too, and D that angles have a range of
    // their own. E gives four numbers where three angles are expected, F three where a colour
    // needs four. Both scene settings are out of range as well.
    const auto lines = Errors(R"({"type": "Scene", "objects": [
        {"name": "A", "position": [1e39, 0, 0]},
        {"name": "B", "position": [0, 200000, 0]},
        {"name": "C", "scale": [1, -1e5, 1]},
        {"name": "D", "rotation": [0, 1e7, 0]},
        {"name": "E", "rotation": [0, 0, 0, 0]},
        {"name": "F", "components": [{"type": "MeshRenderer", "color": [1, 2, 0]}]}],
        "settings": {"fixedStep": 0, "gravity": [0, -1e30, 0]}})");
    // Errors in the scene's settings name the field with no object in front, since they belong to
    // the scene as a whole.
    const std::vector<std::string> expected = {
        "scenes/bad.json: field 'settings.fixedStep': expected a number of seconds from 0.001 to "
        "0.1",
        "scenes/bad.json: field 'settings.gravity': expected an array of 3 numbers each from "
        "-1000 to 1000",
        "scenes/bad.json: object 'A': field 'position': expected an array of 3 numbers each from "
        "-100000 to 100000",
        "scenes/bad.json: object 'B': field 'position': expected an array of 3 numbers each from "
        "-100000 to 100000",
        "scenes/bad.json: object 'C': field 'scale': expected an array of 3 numbers each from "
        "-10000 to 10000",
        "scenes/bad.json: object 'D': field 'rotation': expected 3 Euler angles in degrees, each "
        "from -3600 to 3600",
        "scenes/bad.json: object 'E': field 'rotation': expected 3 Euler angles in degrees, each "
        "from -3600 to 3600",
        "scenes/bad.json: object 'F': field 'MeshRenderer.color': expected a colour ([r, g, b, a] "
        "or \"#RRGGBBAA\"), found an array of 3",
    };
    EXPECT_THAT(lines, ::testing::UnorderedElementsAreArray(expected));
}

TEST_F(ContentLoaderTest, ARepeatedKeyIsAnErrorNamingItsLineAndPlace) {
    // The second \"number\" stands on the fifth line of this text, and that is the line reported.
    // B is the second object, so its place is objects[1].
    const auto lines = Errors(R"({"type": "Scene", "objects": [
        {"name": "A"},
        {"name": "B", "components": [
            {"type": "Probe", "number": 1,
             "number": 2}]}]})");
    // The repeated key counts as invalid JSON, so this one line is the whole result and neither
    // value is used.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "scenes/bad.json: invalid JSON: duplicate key \"number\" at line 5 in "
                         "'objects[1].components[0]'"}));
}

TEST_F(ContentLoaderTest, ANulByteIsAnErrorNamingItsLineNotTheEndOfTheFile) {
    // The length of 34 is passed because a string built from the bare literal would end at the
    // NUL. The 32 characters before it, the line break included, form a complete scene, so a
    // reader that stopped there would accept the file and miss the brace behind it.
    const auto lines = Errors(std::string("{\"type\": \"Scene\",\n\"objects\": []}\0{", 34));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"scenes/bad.json: invalid JSON: a NUL byte at line 2"}));
}

TEST_F(ContentLoaderTest, NestingIsBoundedInTheFileAndAcrossFiles) {
    std::string deep;
    // Far past the limit of 64, so a reader that called itself for each level without a bound
    // would risk running out of stack instead of reporting an error.
    for (int i = 0; i < 100000; ++i)
        deep += R"({"name": "a", "children": [)";
    deep += R"({"name": "leaf"})";
    // Closes each level again, so the text is well formed and its depth is the one thing wrong
    // with it.
    for (int i = 0; i < 100000; ++i)
        deep += "]}";
    const auto lines = Errors(R"({"type": "Scene", "objects": [)" + deep + "]}");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "scenes/bad.json: invalid JSON: values nest deeper than 64 levels at line 1");

    // A chain of templates, each holding a copy of the next.
    for (int i = 0; i < 40; ++i) {
        content.AddFile("chain/" + std::to_string(i) + ".json",
                        R"({"type": "Template", "object": {"name": "T", "children": [
                            {"template": "chain/)" +
                            std::to_string(i + 1) + R"(.json"}]}})");
    }
    content.AddFile("chain/40.json", R"({"type": "Template", "object": {"name": "End"}})");
    engine::ContentErrors errors;
    content.Loader().LoadTemplate("chain/0.json", errors);
    ASSERT_FALSE(errors.Empty());
    // Files 0 to 31 are the 32 allowed, so the error names chain/32.json. Just the first error is
    // checked, after making sure there is one.
    EXPECT_EQ(errors.All()[0].Format(),
              "chain/32.json: files load each other more than 32 deep here");
}

TEST(LayeredSourceTest, EarlierLayersWinAndMissingFilesFallThrough) {
    engine::MemorySource top;
    engine::MemorySource bottom;
    top.Add("a.json", "top");
    bottom.Add("a.json", "bottom");
    bottom.Add("b.json", "only below");
    // The list runs from the layer that wins to the one that is asked last: a.json exists in both
    // and is read from top.
    const engine::LayeredSource layered({&top, &bottom});
    std::string error;
    EXPECT_EQ(layered.Read("a.json", error), "top");
    EXPECT_EQ(layered.Read("b.json", error), "only below");
    // With the file in neither layer the result is empty and error holds kFileNotFound, the
    // constant a caller can compare with.
    EXPECT_FALSE(layered.Read("c.json", error).has_value());
    EXPECT_EQ(error, engine::kFileNotFound);
}

TEST_F(ContentLoaderTest, SettingsAssetProblemsNameTheAssetFileAndField) {
    // Four problems: a string for a number, a fraction for an integer inside a list entry, a field
    // the type does not have, and a reference to an object where only a content file will do.
    content.AddFile("settings/Tuning.json", R"({"type": "Tuning", "speed": "fast", "extra": 1,
        "steps": [{"hp": 1.5}], "prefab": "Some/Object"})");
    engine::ContentErrors errors;
    content.Loader().LoadAsset("settings/Tuning.json", errors);
    std::vector<std::string> lines;
    for (const auto& e : errors.All())
        lines.push_back(e.Format());
    // The exact order is expected: wrong values in the order Reflect names the fields, then
    // unknown fields, then references.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "settings/Tuning.json: field 'speed': expected a number, found a string",
                  "settings/Tuning.json: field 'steps[0].hp': expected a 32-bit integer, found "
                  "a fractional number",
                  "settings/Tuning.json: field 'extra': unknown field",
                  "settings/Tuning.json: field 'prefab': reference 'Some/Object' does not "
                  "resolve: a settings asset can refer only to content files"}));
}

TEST_F(ContentLoaderTest, BrokenFilesAndSelfContainingTemplatesAreReported) {
    // The template holds a copy of itself, so loading it without keeping track of the files in
    // progress would never end.
    content.AddFile("t/Loop.json", R"({"type": "Template", "object": {"name": "Loop",
        "children": [{"template": "t/Loop.json"}]}})");
    // The text stops in the middle of the object, as a file cut short would.
    content.AddFile("t/Broken.json", R"({"type": "Template", "object": {"name": )");
    engine::ContentErrors errors;
    // The three loads share one error list, so the errors pile up in call order, and a failed load
    // does not keep the next from being tried.
    content.Loader().LoadTemplate("t/Loop.json", errors);
    content.Loader().LoadTemplate("t/Broken.json", errors);
    content.Loader().LoadTemplate("t/Absent.json", errors);
    // Ends the test when the count differs, since the lines below read entries up to index 3.
    ASSERT_EQ(errors.Size(), 4u) << errors.FormatAll();
    EXPECT_EQ(errors.All()[0].Format(), "t/Loop.json: the template contains a copy of itself");
    EXPECT_EQ(errors.All()[2].file, "t/Broken.json");
    // Only the start of the parser's complaint is fixed; its further wording is left open.
    EXPECT_NE(errors.All()[2].message.find("invalid JSON"), std::string::npos);
    EXPECT_EQ(errors.All()[3].Format(), "t/Absent.json: cannot read the file: file not found");
}

// A file that failed to load is never served from the loader's cache as good:
// every later load through the same loader that needs it reports its errors
// again, and one that needs a file loaded as part of a failed file (a template
// that an asset with errors refers to, which refers back to the asset) too.
TEST_F(ContentLoaderTest, AFileThatFailedIsNeverServedAsGoodToALaterLoad) {
    // Needy.json lacks its required target. Bad.json has a wrong speed and refers to Tuned.json,
    // which refers back to Bad.json. Tuned.json has no mistake of its own, so it can fail only
    // through the asset it needs.
    const auto addFiles = [](ContentFixture& to) {
        to.AddFile("t/Needy.json", R"({"type": "Template", "object": {"name": "N",
            "components": [{"type": "Needy"}]}})");
        to.AddFile("settings/Bad.json", R"({"type": "Tuning", "speed": "fast",
            "prefab": "t/Tuned.json"})");
        to.AddFile("t/Tuned.json", R"({"type": "Template", "object": {"name": "T",
            "components": [{"type": "Tuned", "tuning": "settings/Bad.json"}]}})");
    };
    const std::string needy =
        "t/Needy.json: object 'N': field 'Needy.target': must refer to something";
    const std::string bad = "settings/Bad.json: field 'speed': expected a number, found a string";
    // The first two cases ask twice for the same failed file. In the third, the first scene loads
    // Tuned.json only as part of the failing asset, and the second scene then asks for it
    // directly, where a copy kept from the first load would hide the error.
    const struct {
        const char* what;
        std::string first;     // the scene loaded first
        std::string second;    // the scene loaded next, through the same loader
        std::string expected;  // an error both loads report
    } cases[] = {
        {"a template whose component lacks a required reference",
         R"({"type": "Scene", "objects": [{"template": "t/Needy.json"}]})",
         R"({"type": "Scene", "objects": [{"template": "t/Needy.json"}]})", needy},
        {"a settings asset with a wrong value",
         R"({"type": "Scene", "objects": [{"name": "A", "components": [
             {"type": "Tuned", "tuning": "settings/Bad.json"}]}]})",
         R"({"type": "Scene", "objects": [{"name": "B", "components": [
             {"type": "Tuned", "tuning": "settings/Bad.json"}]}]})",
         bad},
        {"a template loaded for an asset that failed, on its own",
         R"({"type": "Scene", "objects": [{"name": "A", "components": [
             {"type": "Tuned", "tuning": "settings/Bad.json"}]}]})",
         R"({"type": "Scene", "objects": [{"template": "t/Tuned.json"}]})", bad},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ContentFixture fresh;  // a loader of its own
        // These registrations repeat those of the test fixture, because the content made for each
        // case has a registry of its own.
        fresh.registry.RegisterSettingsAsset<Tuning>();
        fresh.registry.RegisterComponent<Needy>();
        fresh.registry.RegisterComponent<Tuned>();
        addFiles(fresh);
        // Both scenes are written to the same path and loaded from the same content, so what the
        // loader kept from the first load is still there for the second.
        for (const std::string* scene : {&c.first, &c.second}) {
            fresh.AddFile("scenes/s.json", *scene);
            // Scene and error list are new for each load, so the second load has to report the
            // error itself.
            engine::Scene target;
            engine::ContentErrors errors;
            EXPECT_FALSE(fresh.Loader().LoadScene(target, "scenes/s.json", errors))
                << (scene == &c.first ? "first" : "second") << " load";
            std::vector<std::string> lines;
            for (const auto& e : errors.All())
                lines.push_back(e.Format());
            // Contains leaves room for further lines, since one bad file can cause errors in those
            // that need it.
            EXPECT_THAT(lines, ::testing::Contains(c.expected))
                << (scene == &c.first ? "first" : "second") << " load";
        }
    }
}

TEST(ContentPathTest, PathsStayBelowTheContentRoot) {
    struct Case {
        const char* path;
        const char* normal;  // nullptr: refused
    };
    // Going up is allowed while the path stays inside the root: a/../b.json steps into a and back,
    // giving b.json, while a/../../b.json takes one more step up and is refused. Repeated slashes
    // and a leading ./ are dropped. Absolute paths, drive letters and the empty path are refused.
    for (const Case c : {Case{"a/b.json", "a/b.json"}, Case{"./a//b.json", "a/b.json"},
                         Case{"a/../b.json", "b.json"}, Case{"../b.json", nullptr},
                         Case{"a/../../b.json", nullptr}, Case{"/etc/passwd", nullptr},
                         Case{"C:\\x.json", nullptr}, Case{"", nullptr}}) {
        std::string error;
        const auto normal = engine::NormalizeContentPath(c.path, error);
        if (c.normal == nullptr) {
            EXPECT_FALSE(normal.has_value()) << c.path;
        } else {
            // Ends the test if there is no value, because the next line dereferences it.
            ASSERT_TRUE(normal.has_value()) << c.path << ": " << error;
            EXPECT_EQ(*normal, c.normal);
        }
    }
}

}  // namespace
