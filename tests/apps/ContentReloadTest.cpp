// Live content reload, headless: the watch notices changed files once they
// settle; changed content is applied at once while the menu shows and only
// when the level ends while one is played, as a fresh scene with the saved
// progress and the game time kept; content with errors is not applied, the
// errors are shown over the game, and the game goes on with what it had; a game
// on a data folder keeps it locked through a reload and saves on into it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "apps/common/ContentReload.h"
#include "apps/common/ContentWatch.h"
#include "apps/common/DataFolderLock.h"
#include "apps/common/GameSession.h"
#include "apps/common/InputScript.h"
#include "apps/common/SceneDump.h"
#include "engine/input/Input.h"
#include "engine/storage/RecordJson.h"
#include "engine/storage/SqliteStore.h"
#include "engine/ui/TextLabel.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "tests/support/Process.h"

namespace {

using nlohmann::json;
using TELO::PlayerStats::PlayerStatistics;
using testing_support::TempDir;

// Each change takes two looks to count: the first sees it and answers false, the second finds
// nothing further changed and answers true. A third look must be false again, so one change leads
// to one reload.
TEST(ContentWatchTest, AChangeCountsOnceItHasSettled) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("levels/drafts"));
    dir.Write("levels/A.json", "{}");
    // The second folder doesn't exist, which must neither fail nor count as a change.
    app::ContentWatch watch({dir.Path(), dir.File("missing")});
    EXPECT_FALSE(watch.Look());
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Moves only the file's write time, two seconds on, so the change shows even where file times
    // are coarse and the size stays the same.
    const auto later = [&](const std::string& name) {
        const auto t = std::filesystem::last_write_time(dir.File(name));
        std::filesystem::last_write_time(dir.File(name), t + std::chrono::seconds(2));
    };
    // The order matters: the last step removes the file that the first one adds, and A.json grows
    // from two bytes to three only after its rewrite.
    const Step steps[] = {
        {"a file added in a nested folder", [&] { dir.Write("levels/drafts/B.json", "{}"); }},
        {"a file rewritten with the same size", [&] { later("levels/A.json"); }},
        {"a file grown", [&] { dir.Write("levels/A.json", "{ }"); }},
        {"a file removed", [&] { std::filesystem::remove(dir.File("levels/drafts/B.json")); }},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_FALSE(watch.Look()) << step.what << ": counted before it settled";
        EXPECT_TRUE(watch.Look()) << step.what;
        EXPECT_FALSE(watch.Look()) << step.what << ": counted twice";
    }
}

// The shipped game with an overlay folder for the changed files, saves in memory
// (or in a data folder, for a fixture that sets savesOnDisk_).
class ContentReloadTest : public testing::Test {
protected:
    void SetUp() override {
        app::SessionOptions options;
        options.contentDir = RUNNER_CONTENT_DIR;
        options.overlayDirs = {overlay_.Path()};
        if (savesOnDisk_)
            options.dataDir = data_.Path();
        options.startLevel = 0;
        options.developmentControls = true;  // the scripts end levels with the debug win
        std::vector<std::string> errors;
        ASSERT_TRUE(session_.Start(options, errors)) << errors.front();
        reloader_.emplace(session_);
    }

    // Plays `seconds` at 60 frames a second with the script's pointer.
    void Play(double seconds, const std::string& script = "") {
        std::string error;
        auto parsed = app::ParseInputScript("script", script, error);
        ASSERT_TRUE(parsed) << error;
        const double start = session_.GetRuntime().Now();
        // Script times count from the start of this call: with the game at 1.0 s, "0.5 tap" falls
        // due at 1.5 s.
        for (auto& c : parsed->commands)
            c.time += start;
        app::ScriptPlayer player(std::move(*parsed));
        // The small tolerance keeps rounding in the summed frame times from adding a frame; one
        // second is meant to be 60 frames.
        while (session_.GetRuntime().Now() < start + seconds - 1e-6) {
            // Queues the commands due by the end of the coming frame, so that frame already sees
            // them.
            ASSERT_TRUE(
                player.QueueDue(session_.GetRuntime().Now() + kDt, session_.GetScene(), error))
                << error;
            session_.Frame(kDt);
        }
    }

    // Writes the overlay's copy of the shipped content file `name`, changed by `edit`.
    void EditFile(const std::string& name, const std::function<void(json&)>& edit) {
        std::ifstream in(std::string(RUNNER_CONTENT_DIR) + "/" + name);
        json doc = json::parse(in);
        edit(doc);
        std::filesystem::create_directories(
            std::filesystem::path(overlay_.File(name)).parent_path());
        overlay_.Write(name, doc.dump(2));
    }

    // Writes the overlay's copy of a shipped level with its first wall moved to
    // lane x 0.5 (or an unknown field in it); gives the wall's name.
    std::string ChangeLevel(int level, bool broken = false) {
        std::string wallName;
        EditFile("levels/Level_" + std::to_string(level) + ".json", [&](json& doc) {
            json& wall = doc["object"]["children"][1];
            wall["position"][0] = 0.5;
            if (broken)
                wall["positon"] = wall["position"];
            wallName = wall["name"];
        });
        return wallName;
    }

    // The scene dump's entry of the first object whose path ends in `name`, or null.
    json ObjectOf(const std::string& name) {
        const json dump = json::parse(app::DumpScene(session_.GetScene(), 0.0));
        for (const json& o : dump["objects"]) {
            const std::string path = o["path"];
            if (path.size() >= name.size() &&
                path.compare(path.size() - name.size(), name.size(), name) == 0)
                return o;
        }
        return nullptr;
    }

    // The x of the first object named `name` in the running scene, or -100.
    double XOf(const std::string& name) {
        const json o = ObjectOf(name);
        return o.is_null() ? -100.0 : o["position"][0].get<double>();
    }

    std::string NoticeText() {
        engine::SceneObject* notice = reloader_->Notice();
        if (notice == nullptr)
            return "";
        auto* label = notice->GetComponentInChildren<engine::TextLabel>();
        return label != nullptr ? label->Text() : "";
    }

    static constexpr float kDt = 1.f / 60.f;
    TempDir overlay_;
    TempDir data_;
    bool savesOnDisk_ = false;
    app::GameSession session_;
    std::optional<app::ContentReloader> reloader_;
};

TEST_F(ContentReloadTest, WhileTheMenuShowsChangedContentIsAppliedAtOnce) {
    Play(1.0);
    ASSERT_FALSE(reloader_->LevelInPlay());
    const std::string hash = session_.ContentHash();
    const std::string wall = ChangeLevel(0);
    // Without this the last check would prove nothing, as the wall might have stood at 0.5 from
    // the start.
    ASSERT_NE(XOf(wall), 0.5);
    // Kept only to compare addresses; it must not be followed once the reload has replaced the
    // scene.
    const engine::Scene* before = &session_.GetScene();
    const double time = session_.GetRuntime().Now();

    ASSERT_TRUE(reloader_->Load()) << reloader_->Errors().front();
    // Shows that the callback runs when a reload is applied; the other tests pass an empty one.
    bool letGo = false;
    EXPECT_TRUE(reloader_->ApplyDue([&] { letGo = true; }));
    EXPECT_TRUE(letGo);
    EXPECT_NE(&session_.GetScene(), before);
    EXPECT_NE(session_.ContentHash(), hash);
    EXPECT_DOUBLE_EQ(session_.GetRuntime().Now(), time);  // time goes on
    // The tap leaves the menu, so the wall is read from a level started in the new scene.
    Play(2.0, "0.5 tap 540 960\n");
    EXPECT_DOUBLE_EQ(XOf(wall), 0.5);
    EXPECT_TRUE(reloader_->LevelInPlay()) << "the fresh scene plays";
}

// Whatever file the scene is built from, a change to it is seen after a reload:
// the first level's first wall (a wood block) as the level, its template and the
// obstacles' settings change it.
TEST_F(ContentReloadTest, ALevelATemplateOrASettingsFileChangedIsSeenInTheNextLevel) {
    const std::string label = "Level_0/WoodWall (1)/Label";
    struct Case {
        const char* file;
        std::function<void(json&)> edit;
        std::function<std::string(const json&)> seen;  // of the wall's label
        std::string before, after;
    };
    const auto y = [](const json& o) {
        return fmt::format("{:.2f}", o["position"][1].get<double>());
    };
    const Case cases[] = {
        {"levels/Level_0.json", [](json& d) { d["object"]["children"][3]["position"][0] = 0.5; },
         [](const json& o) { return fmt::format("{:.2f}", o["position"][0].get<double>()); },
         "2.50", "0.50"},
        {"parts/walls/WoodWall.json",
         [](json& d) { d["object"]["children"][0]["position"][1] = 2.05; }, y, "2.55", "3.05"},
        {"settings/Obstacles.json", [](json& d) { d["_obstacles"][0]["HP"] = 13; },
         [](const json& o) { return o["text"].get<std::string>(); }, "10", "13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove_all(overlay_.File("levels"));
        std::filesystem::remove_all(overlay_.File("parts"));
        std::filesystem::remove_all(overlay_.File("settings"));
        ASSERT_TRUE(reloader_->ReloadNow({}));  // the shipped content, at the menu
        Play(1.0, "0.5 tap 540 960\n");
        ASSERT_FALSE(ObjectOf(label).is_null());
        EXPECT_EQ(c.seen(ObjectOf(label)), c.before);

        EditFile(c.file, c.edit);
        ASSERT_TRUE(reloader_->ReloadNow({})) << reloader_->Errors().front();
        Play(1.0, "0.5 tap 540 960\n");
        ASSERT_FALSE(ObjectOf(label).is_null());
        EXPECT_EQ(c.seen(ObjectOf(label)), c.after);
    }
}

TEST_F(ContentReloadTest, WhileALevelIsPlayedTheReloadWaitsForItsEnd) {
    Play(1.5, "0.5 tap 540 960\n");
    ASSERT_TRUE(reloader_->LevelInPlay());
    // Level 0 is being played, so the change shows only after the win has moved the saved progress
    // on to level 1.
    const std::string wall = ChangeLevel(1);  // the level that comes next
    const engine::Scene* playing = &session_.GetScene();
    ASSERT_TRUE(reloader_->Load());
    // The load itself succeeded; only applying it is put off, so the same scene runs on and the
    // notice tells the player why.
    EXPECT_FALSE(reloader_->ApplyDue({}));
    EXPECT_EQ(&session_.GetScene(), playing);
    EXPECT_NE(NoticeText().find("loads when this level ends"), std::string::npos);

    Play(1.0, "0.2 click Window_Gameplay.debugWinLevel\n");
    ASSERT_FALSE(reloader_->LevelInPlay());
    // The same load is still waiting, so no second Load is needed once the level has ended.
    EXPECT_TRUE(reloader_->ApplyDue({}));
    EXPECT_EQ(reloader_->Notice(), nullptr);
    EXPECT_EQ(PlayerStatistics::Level(), 1) << "the saved progress is kept";
    // A few frames let the fresh scene set up its level before the wall is looked up.
    Play(0.1);
    EXPECT_DOUBLE_EQ(XOf(wall), 0.5) << "the next level is set up from the new content";
}

TEST_F(ContentReloadTest, ContentWithErrorsIsShownAndNotAppliedAndTheGameGoesOn) {
    Play(1.5, "0.5 tap 540 960\n");
    const std::string wall = ChangeLevel(0, true);
    const engine::Scene* playing = &session_.GetScene();
    // Read before the failed load, to show at the end that the wall never moved.
    const double x = XOf(wall);

    EXPECT_FALSE(reloader_->Load());
    ASSERT_FALSE(reloader_->Errors().empty());
    const std::string expected =
        "levels/Level_0.json: object 'Level_0/" + wall + "': field 'positon': unknown key";
    EXPECT_EQ(reloader_->Errors().front(), expected);
    EXPECT_NE(NoticeText().find(expected), std::string::npos) << NoticeText();
    // A failed load leaves nothing waiting, which is why ApplyDue still answers false after the
    // level is won.
    EXPECT_FALSE(reloader_->Pending());
    Play(1.0, "0.2 click Window_Gameplay.debugWinLevel\n");
    EXPECT_FALSE(reloader_->ApplyDue({}));
    EXPECT_EQ(&session_.GetScene(), playing);
    EXPECT_EQ(PlayerStatistics::Level(), 1) << "the level was played on and won";
    EXPECT_DOUBLE_EQ(XOf(wall), x);

    // ChangeLevel starts from the shipped file each time, so this overwrites the broken copy with
    // one that lacks the misspelt key.
    ChangeLevel(0);  // mended
    EXPECT_TRUE(reloader_->Load());
    EXPECT_EQ(reloader_->Notice(), nullptr);
    // The level has already ended, so the mended content goes in without waiting.
    EXPECT_TRUE(reloader_->ApplyDue({}));
    EXPECT_TRUE(reloader_->Errors().empty());
}

// Under --watch a file is read as soon as it settles: one that is not a regular
// file or is larger than content files may be is refused before it is read (a
// FIFO would block the window, a huge file stall it), and shown like any error.
TEST_F(ContentReloadTest, AFileTooLargeOrNotAFileIsRefusedUnreadAndShown) {
    Play(1.0);
    const engine::Scene* playing = &session_.GetScene();
    const std::string level = overlay_.File("levels/Level_0.json");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string error;
    };
    const Case cases[] = {
        {"a huge file",
         [&] {
             std::ofstream(level).close();
             std::filesystem::resize_file(level, std::size_t{1} << 30);
         },
         "is larger than 16 MB, the most it may hold"},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(level.c_str(), 0600), 0); },
         "is not a regular file (a FIFO, a socket or a device)"},
        {"a folder", [&] { std::filesystem::create_directory(level); }, "is a folder, not a file"},
    };
    std::filesystem::create_directories(overlay_.File("levels"));
    for (const Case& c : cases) {
        std::filesystem::remove_all(level);
        c.make();
        EXPECT_FALSE(reloader_->Load()) << c.what;
        ASSERT_FALSE(reloader_->Errors().empty()) << c.what;
        const std::string expected =
            "levels/Level_0.json: cannot read the file: '" + level + "' " + c.error;
        EXPECT_EQ(reloader_->Errors().front(), expected) << c.what;
        EXPECT_NE(NoticeText().find(expected), std::string::npos) << NoticeText();
        EXPECT_EQ(&session_.GetScene(), playing) << c.what;
    }
    Play(0.5);
}

TEST_F(ContentReloadTest, TheReloadKeyAppliesGoodContentAtOnceEvenInTheMiddleOfALevel) {
    Play(1.5, "0.5 tap 540 960\n");
    ASSERT_TRUE(reloader_->LevelInPlay());
    const std::string wall = ChangeLevel(0, true);
    const engine::Scene* playing = &session_.GetScene();

    EXPECT_FALSE(reloader_->ReloadNow({})) << "content with errors is not applied";
    EXPECT_EQ(&session_.GetScene(), playing);
    EXPECT_TRUE(reloader_->LevelInPlay());
    EXPECT_NE(NoticeText().find("field 'positon': unknown key"), std::string::npos) << NoticeText();

    ChangeLevel(0);
    bool letGo = false;
    EXPECT_TRUE(reloader_->ReloadNow([&] { letGo = true; }));
    EXPECT_TRUE(letGo);
    EXPECT_NE(&session_.GetScene(), playing);
    EXPECT_FALSE(reloader_->LevelInPlay()) << "the level left unfinished ends with its scene";
    EXPECT_EQ(reloader_->Notice(), nullptr);
    EXPECT_EQ(PlayerStatistics::Level(), 0) << "a level left is neither won nor lost";
    Play(2.0, "0.5 tap 540 960\n");
    EXPECT_DOUBLE_EQ(XOf(wall), 0.5) << "the level starts again from the new content";
}

// The game with its data folder: a reload is a fresh scene in the same process,
// which keeps the store it opened, so the folder stays locked to it and the
// progress goes on into the same save file.
class ContentReloadOnDiskTest : public ContentReloadTest {
protected:
    ContentReloadOnDiskTest() { savesOnDisk_ = true; }

    int SavedLevel() {
        std::string error;
        const auto store = engine::SqliteStore::Open(data_.File("save.db"), error);
        if (!store)
            return -1;
        PlayerStatistics::Data record;
        const auto text = store->Get(PlayerStatistics::DataKey);
        return text && engine::RecordFromJson(*text, record, error) ? record.level : -1;
    }
};

TEST_F(ContentReloadOnDiskTest, AReloadKeepsItsDataFolderLockedAndSavesIntoIt) {
    Play(1.5, "0.5 tap 540 960\n");
    ChangeLevel(1);
    ASSERT_TRUE(reloader_->Load()) << reloader_->Errors().front();
    Play(1.0, "0.2 click Window_Gameplay.debugWinLevel\n");
    ASSERT_TRUE(reloader_->ApplyDue({}));
    EXPECT_EQ(SavedLevel(), 1);

    std::string error;
    EXPECT_EQ(app::DataFolderLock::Acquire(data_.Path(), error), nullptr)
        << "a second game would be let in after the reload";
    EXPECT_NE(error.find("is in use by process " + std::to_string(getpid())), std::string::npos)
        << error;
    Play(1.5, "0.5 tap 540 960\n");
    Play(1.0, "0.2 click Window_Gameplay.debugWinLevel\n");
    EXPECT_EQ(PlayerStatistics::Level(), 2);
    EXPECT_EQ(SavedLevel(), 2) << "the fresh scene saves into the game's own file";
}

}  // namespace
