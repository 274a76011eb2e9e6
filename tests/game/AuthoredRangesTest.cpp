// Every number that content can author, in every component and settings asset
// the engine and the game register, declares the range it must lie in; every
// reference a component cannot work without is declared required.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/assembly/EngineTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

// Walks a type's authored fields (one element of every list) and names each
// 32-bit integer, float and vector that comes without Bounds.
class RangeAudit final : public engine::FieldVisitor {
public:
    // The type's name is the first path part, so a finding reads as type, then field, and stays
    // traceable once the results of all types are merged into one list.
    explicit RangeAudit(std::string type) { path_.push_back(std::move(type)); }
    std::vector<std::string> unbounded;

    void Value(std::string_view, bool&) override {}
    // A number that reaches the plain Value call was declared without Bounds, so its path is
    // recorded. The same field declared with Bounds arrives at Bounded instead and leaves no
    // entry.
    void Value(std::string_view n, std::int32_t&) override { Unbounded(n); }
    void Value(std::string_view n, float&) override { Unbounded(n); }
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view n, engine::Vec2&) override { Unbounded(n); }
    void Value(std::string_view n, engine::Vec3&) override { Unbounded(n); }
    void Value(std::string_view, engine::Quat&) override {}   // the reader bounds rotations
    void Value(std::string_view, engine::Color&) override {}  // and colours itself
    // Having Bounds is enough to pass the audit; what is checked here is only that they are in
    // order. Equal ends are accepted, and the field's current value is not compared with them.
    void Bounded(std::string_view, std::int32_t&, engine::Bounds<std::int32_t> b) override {
        Check(b.min <= b.max);
    }
    void Bounded(std::string_view, float&, engine::Bounds<float> b) override {
        Check(b.min <= b.max);
    }
    void Bounded(std::string_view, engine::Vec2&, engine::Bounds<float> b) override {
        Check(b.min <= b.max);
    }
    void Bounded(std::string_view, engine::Vec3&, engine::Bounds<float> b) override {
        Check(b.min <= b.max);
    }
    void Enum(std::string_view, std::int32_t&, const engine::EnumInfo&) override {}
    // References carry no number to bound; the last test in this file covers the required ones.
    void Reference(std::string_view, const engine::RefSlot&) override {}
    // A call's constant argument is checked by its kind (a 32-bit integer, a finite
    // number, an enumeration's name) and the operation handles any such value.
    void Calls(std::string_view, engine::AuthoredEvent&) override {}
    void Array(std::string_view n, const engine::ArraySlot& slot) override {
        // A freshly created component may hold an empty list, which would hide the fields of its
        // elements from the audit. Growing it to one element gives visitElement something to walk
        // at index 0.
        if (slot.size(slot.field) == 0)
            slot.resize(slot.field, 1);
        // The "[]" marks a list in the reported path: a number HP inside the elements of
        // _obstacles is named "_obstacles[].HP" after the type. The pop after the visit must match
        // this push, or every later field would be reported under the wrong parent.
        path_.push_back(std::string(n) + "[]");
        slot.visitElement(slot.field, 0, *this);
        path_.pop_back();
    }
    // A nested record is walked by this same visitor, so numbers at any depth end up in the one
    // list, with the record's name in their path.
    void Record(std::string_view n, const engine::RecordSlot& slot) override {
        path_.push_back(std::string(n));
        slot.visit(slot.field, *this);
        path_.pop_back();
    }

private:
    // Joins the enclosing names and the field with dots. Empty parts are skipped so that they
    // leave no doubled dot in the path.
    std::string Path(std::string_view name) const {
        std::string path;
        for (const std::string& part : path_) {
            if (!part.empty())
                path += part + ".";
        }
        return path + std::string(name);
    }
    void Unbounded(std::string_view name) { unbounded.push_back(Path(name)); }
    // Uses EXPECT rather than ASSERT, so the walk goes on and one run shows each pair of bounds
    // that is out of order.
    void Check(bool ordered) { EXPECT_TRUE(ordered) << Path("") << " has bounds out of order"; }

    // The names enclosing the field being visited, outermost first. Array and Record push before
    // they descend and pop afterwards, so between fields of the type itself only the type's name
    // remains.
    std::vector<std::string> path_;
};

TEST(AuthoredRangesTest, EveryAuthoredNumberOfEveryRegisteredTypeHasARange) {
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    std::vector<std::string> unbounded;
    // The type names come from the registry, not from a list kept here, so a newly registered
    // component is audited without a change to this test. Each type gets its own RangeAudit, which
    // keeps paths from mixing.
    for (const std::string& type : registry.ComponentTypeNames()) {
        RangeAudit audit(type);
        registry.CreateComponent(type)->Reflect(audit);
        unbounded.insert(unbounded.end(), audit.unbounded.begin(), audit.unbounded.end());
    }
    for (const std::string& type : registry.SettingsAssetTypeNames()) {
        RangeAudit audit(type);
        registry.CreateSettingsAsset(type)->Reflect(audit);
        unbounded.insert(unbounded.end(), audit.unbounded.begin(), audit.unbounded.end());
    }
    // All findings go into one failure message, a line for each field, instead of stopping at the
    // first.
    std::string list;
    for (const std::string& field : unbounded)
        list += "\n  " + field;
    EXPECT_TRUE(unbounded.empty()) << "authored numbers without a range:" << list;
}

// The shipped scene with one file changed in one place.
std::vector<std::string> ShippedSceneErrors(const std::string& file, const std::string& from,
                                            const std::string& to) {
    engine::DirectorySource shipped(RUNNER_CONTENT_DIR);
    std::string error;
    std::string text = shipped.Read(file, error).value_or("");
    // Only the first occurrence is replaced, so the search text must be specific enough to hit the
    // intended place. The obstacle cases include the closing brace for that: "HP": 10} cannot
    // match inside "HP": 100}.
    const std::size_t at = text.find(from);
    // Content that was edited so that the text is gone fails here with the file's name. An ASSERT
    // cannot be used in a function that returns a value, hence the explicit early return below.
    EXPECT_NE(at, std::string::npos) << file << " has no " << from;
    if (at == std::string::npos)
        return {};
    text.replace(at, from.size(), to);
    engine::MemorySource changed;
    changed.Add(file, text);
    // The changed copy is listed ahead of the shipped directory so that it stands in for that one
    // file, while every other file still comes from the shipped content.
    engine::LayeredSource source({&changed, &shipped});
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    engine::ContentLoader loader(source, registry);
    engine::Scene scene;
    engine::ContentErrors errors;
    // The load itself must be refused; reporting an error and starting anyway would fail here.
    EXPECT_FALSE(loader.LoadScene(scene, "scenes/Main.scene.json", errors));
    std::vector<std::string> lines;
    for (const engine::ContentError& e : errors.All())
        lines.push_back(e.Format());
    return lines;
}

TEST(AuthoredRangesTest, TheShippedGameDoesNotStartOnAValueItCannotPlayWith) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    };
    // The values probe different limits. 3e38 still fits a 32-bit float, whose largest value is
    // about 3.4e38, so only the declared range can refuse it, while 1e39 does not fit at all. The
    // others are a delay below its minimum, a number in place of an enumeration's name, a negative
    // integer and a repeated key.
    for (const Case c : {
             Case{"settings/Player.json", R"("speed": 3)", R"("speed": 3e38)",
                  "settings/Player.json: field 'speed': expected a number from 0 to 100, found "
                  "3e+38"},
             Case{"settings/Player.json", R"("hitDelay": 0.3)", R"("hitDelay": 0)",
                  "settings/Player.json: field 'hitDelay': expected a number from 0.01 to 60, "
                  "found 0"},
             Case{"parts/pickups/AxePickup.json", R"("_type": "Axe")", R"("_type": 99)",
                  "parts/pickups/AxePickup.json: object 'AxePickup': field 'ToolsUpgrade._type': "
                  "99 is the number of no ToolTypes (expected one of Axe, Ram, Sledge, Hand)"},
             Case{"levels/Level_0.json", R"("position": [2.5, 1, 22])",
                  R"("position": [2.5, 1, 1e39])",
                  "levels/Level_0.json: object 'Level_0/WoodWall (1)': field 'position': "
                  "expected an array of 3 numbers each from -100000 to 100000"},
             Case{"settings/Obstacles.json", R"("HP": 10})", R"("HP": -10})",
                  "settings/Obstacles.json: field '_obstacles[0].HP': expected an integer from 0 "
                  "to 1000000, found -10"},
             Case{"settings/Obstacles.json", R"("HP": 20})", R"("HP": 20, "HP": 2})",
                  "settings/Obstacles.json: invalid JSON: duplicate key \"HP\" at line 5 in "
                  "'_obstacles[1]'"},
         }) {
        const std::vector<std::string> lines = ShippedSceneErrors(c.file, c.from, c.to);
        // Looks for the exact line anywhere among the errors, so further errors caused by the same
        // change do not fail the case, but any change to the wording does.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.error), lines.end())
            << c.to << " gave:\n"
            << testing::PrintToString(lines);
    }
}

// A component that content leaves without a reference it cannot work with does
// not load, and the error names each such field: every registered type, on an
// object of its own with nothing authored.
TEST(AuthoredRangesTest, AComponentLeftWithoutTheReferencesItNeedsDoesNotLoad) {
    // Fields are listed in the order the loader reports them, because the comparison below is
    // between whole vectors and a different order fails.
    const std::map<std::string, std::vector<std::string>> required = {
        {"GameManager", {"_levelsData"}},
        {"LevelController", {"_levelPivot"}},
        {"PlayerController", {"_axe", "_hammer", "_ram"}},
        {"PlayerStatsInstance", {"_playerSettings", "_toolSettings"}},
        {"EndOfLevelController", {"_camController", "_tool"}},
        {"ObstaclesManager", {"_settings"}},
        {"WindowBase", {"windowCanvas"}},
        {"Window_Menu", {"windowCanvas"}},
        {"Window_Gameplay",
         {"windowCanvas", "debugWinLevel", "debugLoseLevel", "_levelText", "_tapText"}},
        {"Window_Result",
         {"windowCanvas", "_winHolder", "_winButton", "_loseHolder", "_loseButton",
          "_scoreTextHolder"}},
        {"CameraManager", {"gameplayCamera", "resultCamera", "gameplayData", "resultData"}},
        {"VFXController", {"VFXPullHolder"}},
        {"VibratorController", {"vibrator", "console", "timingsField", "repeat", "play", "cancel"}},
        {"InputManager", {"eventTrigger"}},
        {"LoadoutHud", {"_toolText", "_clothingText"}},
        {"SteerHint", {"_hint"}},
        {"FireFraming", {"_view", "_camera"}},
    };
    engine::TypeRegistry registry;
    engine::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    const std::string prefix = "s.json: object 'A': field '";
    const std::string suffix = "': must refer to something";
    for (const std::string& type : registry.ComponentTypeNames()) {
        engine::MemorySource source;
        // For GameManager this yields one object A whose only component is {"type":
        // "GameManager"}, with none of its fields authored.
        source.Add("s.json",
                   R"({"type": "Scene", "objects": [{"name": "A", "components": [{"type": ")" +
                       type + R"("}]}]})");
        engine::ContentLoader loader(source, registry);
        engine::Scene scene;
        engine::ContentErrors errors;
        // The result is not checked, since types outside the table need no reference; the
        // collected errors decide.
        loader.LoadScene(scene, "s.json", errors);
        std::vector<std::string> missing;
        for (const engine::ContentError& e : errors.All()) {
            const std::string line = e.Format();
            // The length test comes first so that prefix and suffix cannot overlap and a field
            // name of at least one character is left between them. Errors of other kinds are
            // passed over.
            if (line.size() > prefix.size() + suffix.size() && line.starts_with(prefix) &&
                line.ends_with(suffix)) {
                const std::string field =
                    line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
                // Drops the component's name: "GameManager._levelsData" becomes "_levelsData".
                // Without a dot, find gives npos, and npos + 1 wraps to 0, which keeps the whole
                // name.
                missing.push_back(field.substr(field.find('.') + 1));
            }
        }
        const auto expected = required.find(type);
        // A type missing from the table is expected to report nothing, so making a reference
        // required on any registered type fails here until the table lists it.
        EXPECT_EQ(missing,
                  expected != required.end() ? expected->second : std::vector<std::string>{})
            << type;
    }
}

}  // namespace
