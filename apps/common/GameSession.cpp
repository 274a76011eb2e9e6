/*
 * Builds a game session step by step and swaps its content while it runs. Start sets the screen
 * and seed, opens the save store, puts the starting record into it, starts the analytics and then
 * goes through LoadContent and Replace, the same pair a reload uses. LoadContent builds a scene
 * aside; Replace makes it the running one and wakes it. The store, the analytics and the context
 * belong to the session and outlast a swap of content.
 */
#include "apps/common/GameSession.h"

#include <cstdlib>
#include <filesystem>

#include "apps/common/ContentFingerprint.h"
#include "apps/common/SaveStore.h"
#include "engine/assembly/EngineSystems.h"
#include "engine/assembly/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Device.h"
#include "engine/platform/Random.h"
#include "game/GameTypes.h"
#include "game/PlayerStats/PlayerStatistics.h"
#include "game/PlayerStats/SaveUtil.h"

namespace app {

// The order of the members matters: layers point into the folders, the source reads the layers and
// the loader reads the source. Destruction runs from the last member up, so each goes before what
// it was built on.
struct LoadedContent {
    std::vector<std::unique_ptr<engine::DirectorySource>> folders;
    std::unique_ptr<engine::LayeredSource> layers;
    std::unique_ptr<FingerprintSource> source;
    std::unique_ptr<engine::ContentLoader> loader;
    std::unique_ptr<engine::Scene> scene;
    std::string hash;
};

// Defined here, where LoadedContent is complete; elsewhere a LoadedContentPtr can be held and
// destroyed with the type only declared.
void LoadedContentDeleter::operator()(LoadedContent* content) const {
    delete content;
}

namespace {

// Sets the saved level counter, keeping the rest of the stored record; false with
// `error` set (and nothing written) when the stored record cannot be read.
bool StartAtLevel(int level, std::string& error) {
    using TELO::PlayerStats::PlayerStatistics;
    using TELO::PlayerStats::SaveUtil;
    // With no stored record the call gives no value, and a fresh record with just the level
    // changed is written. A failed read also gives no value, so the outcome has to be checked
    // before writing, or the saved progress would be replaced by a fresh record.
    SaveUtil::ReadOutcome outcome = SaveUtil::ReadOutcome::NoRecord;
    std::string why;
    PlayerStatistics::Data record =
        SaveUtil::GetObjectValue<PlayerStatistics::Data>(PlayerStatistics::DataKey, outcome, why)
            .value_or(PlayerStatistics::Data{});
    if (outcome == SaveUtil::ReadOutcome::Failed) {
        error = "--from-level: the saved progress could not be read (" + why +
                "), so it is left as it is";
        return false;
    }
    record.level = level;
    SaveUtil::SetObjectValue(PlayerStatistics::DataKey, &record);
    return true;
}

// The progress record the game will play from, as JSON text: the stored one, its
// members out of range at their fresh values (as the game reads it); nothing for
// a fresh save or one that cannot be read, from which the game plays a fresh
// record. Reading here keeps nothing aside and logs nothing: the game does that
// at its first use of the record.
std::optional<std::string> RecordToPlayFrom() {
    using TELO::PlayerStats::PlayerStatistics;
    const engine::StoreRead read = engine::Storage::Current().Read(PlayerStatistics::DataKey);
    if (read.status != engine::StoreRead::Status::Found || read.value.empty())
        return std::nullopt;
    PlayerStatistics::Data record;
    std::string outOfRange;
    if (!engine::RecordFromJson(read.value, record, outOfRange))
        return std::nullopt;
    // The stored text is passed on unchanged when its members are all in range; otherwise the
    // corrected record is written out as new text.
    return outOfRange.empty() ? read.value : engine::RecordToJson(record);
}

// Switches on every object tagged as a developer control, before the scene wakes.
void ShowDevelopmentControls(engine::Scene& scene) {
    static const engine::TagId tag = engine::MakeTag(kDevelopmentTag);
    // A walk with its own stack over the whole tree. Children are added whether or not their
    // parent is tagged, so a tagged object is found at any depth.
    std::vector<engine::SceneObject*> open(scene.Roots().begin(), scene.Roots().end());
    while (!open.empty()) {
        engine::SceneObject* object = open.back();
        open.pop_back();
        if (object->CompareTag(tag))
            scene.SetActiveDormant(*object, true);
        open.insert(open.end(), object->Children().begin(), object->Children().end());
    }
}

}  // namespace

GameSession::GameSession() {
    engine::RegisterEngineTypes(registry_);
    RegisterGameTypes(registry_);
}

GameSession::~GameSession() {
    // The runtime and content are released by hand so that their teardown runs inside this scope,
    // with this session's context current even if a later session has bound its own. The runtime
    // was made on the content's scene and goes first.
    const engine::ContextScope bound(context_);
    runtime_.reset();
    content_.reset();
}

bool GameSession::Start(const SessionOptions& options, std::vector<std::string>& errors) {
    const engine::ContextScope bound(context_);
    options_ = options;
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    engine::Screen::SetSafeInsets(options.safeArea);
    engine::Random::SetSeed(options.seed);

    std::string storeError;
    store_ = OpenSaveStore(options.dataDir, storeError);
    if (!store_) {
        errors.push_back(storeError);
        return false;
    }
    // Must precede the record steps below: RecordToPlayFrom reads through the current storage.
    engine::Storage::SetCurrent(store_.get());
    using TELO::PlayerStats::PlayerStatistics;
    if (options.startRecord) {
        engine::Storage::Current().Set(PlayerStatistics::DataKey, *options.startRecord);
    } else if (options.startLevel) {
        std::string error;
        if (!StartAtLevel(*options.startLevel, error)) {
            errors.push_back(error);
            return false;
        }
    }
    // Read after the start options have changed the store and before the scene wakes, so
    // StartRecord gives the progress this run begins with and not what play saves later.
    startRecord_ = RecordToPlayFrom();

    analytics_ = SessionAnalytics::Start(options, *store_, errors);
    if (!analytics_)
        return false;
    publisher::PublisherSdk::Instance().SetSink(analytics_->Sink());

    LoadedContentPtr content = LoadContent(errors);
    // Reached once the store and the analytics are up; StartFailureLines uses it to tell content
    // problems from theirs.
    contentFailed_ = content == nullptr;
    if (!content)
        return false;
    Replace(std::move(content));
    return true;
}

std::string GameSession::LostEventLines() const {
    return analytics_ ? analytics_->LostLines() : std::string();
}

std::vector<std::string> GameSession::StartFailureLines(
    const std::vector<std::string>& errors) const {
    std::vector<std::string> lines = errors;
    // Two content errors give three lines, the last ending in "(2 problems)"; one store error
    // stays a single line. An empty list still gets the closing line, so a failed start is not
    // silent.
    if (contentFailed_ || lines.empty()) {
        lines.push_back("the scene could not be started (" + std::to_string(errors.size()) +
                        (errors.size() == 1 ? " problem)" : " problems)"));
    }
    return lines;
}

LoadedContentPtr GameSession::LoadContent(std::vector<std::string>& errors) {
    const engine::ContextScope bound(context_);
    LoadedContentPtr content(new LoadedContent);
    std::vector<const engine::ContentSource*> layers;
    // Overlays go in before the shipped content because the first layer wins. The folders are held
    // by pointer, so the addresses in `layers` stay valid while the vector grows.
    for (const std::string& dir : options_.overlayDirs) {
        content->folders.push_back(std::make_unique<engine::DirectorySource>(dir));
        layers.push_back(content->folders.back().get());
    }
    content->folders.push_back(std::make_unique<engine::DirectorySource>(options_.contentDir));
    layers.push_back(content->folders.back().get());
    content->layers = std::make_unique<engine::LayeredSource>(std::move(layers));
    content->source = std::make_unique<FingerprintSource>(*content->layers);
    content->loader = std::make_unique<engine::ContentLoader>(*content->source, registry_);
    content->scene = std::make_unique<engine::Scene>(context_);
    engine::ContentErrors contentErrors;
    if (!content->loader->LoadScene(*content->scene, options_.scenePath, contentErrors)) {
        for (const engine::ContentError& e : contentErrors.All())
            errors.push_back(e.Format());
        // The half-built content is destroyed here while the context is still bound; the running
        // scene and runtime_ have not been touched.
        return nullptr;
    }
    content->source->Freeze();
    // Taken after LoadScene has read the scene's files through this source.
    content->hash = content->source->Digest();
    return content;
}

void GameSession::Replace(LoadedContentPtr content) {
    const engine::ContextScope bound(context_);
    // Kept alive beyond the old content, because the new runtime still has to continue from it;
    // dropped once that is done. On the first start there is none.
    std::unique_ptr<engine::Runtime> earlier = std::move(runtime_);
    if (earlier)
        earlier->SetPresenter(nullptr);
    content_.reset();  // the old scene's hooks run while its runtime's clock still stands
    content_ = std::move(content);
    runtime_ = std::make_unique<engine::Runtime>(*content_->scene);
    if (earlier)
        runtime_->ContinueFrom(*earlier);
    earlier.reset();
    // The systems are attached and the developer controls switched on before WakeAll, so the
    // objects wake with both in place.
    engine::AttachSceneSystems(*runtime_);
    if (options_.developmentControls)
        ShowDevelopmentControls(*content_->scene);
    content_->scene->WakeAll();
}

engine::Scene& GameSession::GetScene() {
    // Needs a successful Start, as do Loader and ContentHash: content_ is null before it. A
    // reference taken here ends with the next Replace.
    return *content_->scene;
}

engine::ContentLoader& GameSession::Loader() {
    return *content_->loader;
}

const std::string& GameSession::ContentHash() const {
    return content_->hash;
}

void GameSession::Frame(float dt) {
    const engine::ContextScope bound(context_);
    runtime_->Frame(dt);
    analytics_->Pump();
}

std::string DefaultContentDirectory() {
    return RUNNER_CONTENT_DIR;
}

std::string DefaultDataDirectory() {
    // A variable set to an empty string counts as unset. XDG_DATA_HOME=/data gives
    // /data/ember-dash; without HOME as well, the folder lies under the current directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0')
        return (std::filesystem::path(xdg) / "ember-dash").string();
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = home != nullptr && *home != '\0'
                                           ? std::filesystem::path(home)
                                           : std::filesystem::current_path();
    return (base / ".local" / "share" / "ember-dash").string();
}

}  // namespace app
