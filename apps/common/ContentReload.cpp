/*
 * Loads changed content beside the running scene and swaps it in when allowed. Both entry points,
 * Load and ReloadNow, go through LoadAside, which leaves either content in pending_ or messages in
 * errors_. Load leaves the swap to a later ApplyDue, which holds back while inPlay_ is set by the
 * game's level events; ReloadNow swaps at once. The notice is an object of the running scene, so
 * its pointer must be dropped whenever that scene is replaced.
 */
#include "apps/common/ContentReload.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/GameFlow/GameManager.h"

namespace app {
namespace {

constexpr int kNoticeOrder = 10000;  // over every canvas of the game
constexpr float kNoticeFontSize = 30.f;

// The inset is taken off both sides: {30, 24} makes the size delta {-60, -48}, relative to the
// area between the anchors.
engine::RectTransform& Place(engine::SceneObject& object, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax, engine::Vec2 inset) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta({-2.f * inset.x, -2.f * inset.y});
    return rect;
}

}  // namespace

// The handlers capture `this`, so the object must stay where it is and unsubscribe before it dies.
// A level counts as in play only if its start is heard after this point.
ContentReloader::ContentReloader(GameSession& session) : session_(session) {
    startedToken_ = GameManager::LevelStarted.Subscribe([this](int) { inPlay_ = true; });
    finishedToken_ =
        GameManager::LevelFinished.Subscribe([this](bool, int, int) { inPlay_ = false; });
}

ContentReloader::~ContentReloader() {
    GameManager::LevelStarted.Unsubscribe(startedToken_);
    GameManager::LevelFinished.Unsubscribe(finishedToken_);
}

bool ContentReloader::Load() {
    if (!LoadAside())
        return false;
    if (inPlay_) {
        ShowNotice("Content changed: it loads when this level ends", false);
        engine::Log::Info("content changed: it loads when this level ends");
    } else {
        // Takes away errors left from an earlier failed load; no waiting note is needed, as the
        // next ApplyDue can swap at once.
        HideNotice();
    }
    return true;
}

bool ContentReloader::LoadAside() {
    std::vector<std::string> errors;
    LoadedContentPtr content = session_.LoadContent(errors);
    if (!content) {
        errors_ = std::move(errors);
        // Good content still waiting is dropped too, so an older set is not applied after a newer
        // one has failed.
        pending_.reset();
        std::string text = fmt::format("Content not applied: {} {}\n", errors_.size(),
                                       errors_.size() == 1 ? "problem" : "problems");
        // With 11 errors, 8 are shown and logged and the text ends in "... and 3 more"; errors_
        // keeps all 11.
        for (std::size_t i = 0; i < errors_.size() && i < kShownErrors; ++i) {
            text += "\n" + errors_[i];
            engine::Log::Error("content not applied: " + errors_[i]);
        }
        if (errors_.size() > kShownErrors)
            text += fmt::format("\n... and {} more", errors_.size() - kShownErrors);
        ShowNotice(text, true);
        return false;
    }
    errors_.clear();
    pending_ = std::move(content);
    return true;
}

// Can be called every frame: it does nothing until content is pending and no level is in play.
bool ContentReloader::ApplyDue(const std::function<void()>& letGo) {
    if (!pending_ || inPlay_)
        return false;
    Apply(letGo);
    return true;
}

bool ContentReloader::ReloadNow(const std::function<void()>& letGo) {
    if (!LoadAside())
        return false;
    Apply(letGo);
    return true;
}

// The order matters: letGo must run while the old scene still exists, and notice_ must be cleared
// so that a later HideNotice does not destroy an object of a scene that is gone.
void ContentReloader::Apply(const std::function<void()>& letGo) {
    if (letGo)
        letGo();
    notice_ = nullptr;  // it goes with the scene
    inPlay_ = false;    // a level left unfinished ends with its scene
    session_.Replace(std::move(pending_));
    // The hash is read after the swap, so the log names the new content.
    engine::Log::Info("content reloaded (" + session_.ContentHash() + ")");
}

void ContentReloader::ShowNotice(const std::string& text, bool error) {
    // Only one notice exists at a time; a new one replaces the last.
    HideNotice();
    engine::Scene& scene = session_.GetScene();
    engine::SceneObject& root = scene.CreateObject("ContentReloadNotice");
    root.AddComponent<engine::Canvas>().SetSortingOrder(kNoticeOrder);
    engine::SceneObject& panel = scene.CreateObject("Panel", &root);
    // Errors get 40% of the height (0.6 to 1), the short note 12%.
    Place(panel, {0.f, error ? 0.6f : 0.88f}, {1.f, 1.f}, {0.f, 0.f});
    auto& shade = panel.AddComponent<engine::Image>();
    shade.SetColor({0.05f, 0.05f, 0.08f, 0.82f});
    shade.SetRaycastTarget(false);  // the game under it still takes the pointer
    engine::SceneObject& lines = scene.CreateObject("Text", &panel);
    Place(lines, {0.f, 0.f}, {1.f, 1.f}, {30.f, 24.f});
    auto& label = lines.AddComponent<engine::TextLabel>();
    label.SetText(text);
    label.SetFontSize(kNoticeFontSize);
    label.SetAlignment(engine::TextAlignment::UpperLeft);
    label.SetColor(error ? engine::Color{1.f, 0.78f, 0.3f, 1.f} : engine::Color::White());
    notice_ = &root;
}

void ContentReloader::HideNotice() {
    // Only the root is destroyed; the panel and text were created under it.
    if (notice_ != nullptr)
        session_.GetScene().Destroy(*notice_);
    notice_ = nullptr;
}

}  // namespace app
