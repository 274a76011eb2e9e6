/*
 * Plays clips by name on copies of the authored audio sources. A request reuses a copy that is
 * free or clones the template; the copy then goes on the busy list, and a routine takes it off
 * again after the clip's length. instantiatedAudioSources holds the copies made and
 * playingSoundAudioSourcesList the busy ones, both as handles that read null once a copy is
 * destroyed. To have copies ready before they are needed, the manager counts the authored play
 * calls in the scene and in each level built.
 */
#include "game/Sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/reflect/Ranges.h"
#include "engine/runtime/Time.h"
#include "engine/scene/AuthoredCallWalk.h"
#include "engine/scene/Operations.h"
#include "game/GameFlow/LevelController.h"

namespace {

// A null source or one without a clip matches no name, so callers can pass a handle's result
// unchecked.
bool HasClip(const engine::AudioSource* source, std::string_view clipName) {
    return source != nullptr && source->clip != nullptr && source->clip->Name() == clipName;
}

}  // namespace

// As PlayVaried uses them, pitch and rise are in semitones, volume is the largest share of the
// loudness that may be taken off, and riseWindow is compared with a difference of Time::Now().
void SoundVariation::Reflect(engine::FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("pitch", pitch, engine::Bounds{0.f, 12.f});
    v.Field("volume", volume, engine::ranges::kUnit);
    v.Field("rise", rise, engine::Bounds{0.f, 12.f});
    v.Field("riseSteps", riseSteps, engine::Bounds{0, 24});
    v.Field("riseWindow", riseWindow, engine::Bounds{0.f, 60.f});
}

// Count() recognises the three play operations by these names; a renamed or added one has to be
// changed there too, or its calls reserve no copies.
void SoundManager::Operations(engine::OperationList& ops) {
    ops.Add(
        "PlaySound", +[](SoundManager& s, std::string_view clip) { s.PlaySound(clip, false); });
    ops.Add(
        "PlaySoundLooped",
        +[](SoundManager& s, std::string_view clip) { s.PlaySound(clip, true); });
    ops.Add(
        "PlaySoundVaried", +[](SoundManager& s, std::string_view clip) { s.PlayVaried(clip); });
    ops.Add(
        "SoundSpeed", +[](SoundManager& s, float speed) { s.SoundSpeed(speed); });
}

void SoundManager::OnCreate() {
    SceneSingleton::OnCreate();
    // Parallel to variations: PlayVaried uses an entry's position there as the index into runs_.
    runs_.assign(variations.size(), Run{});
    // A rejected newcomer's object is not kept: it would pile up, one per load.
    if (!IsRegistered())
        return;
    Owner().KeepAcrossLoads();
    sceneCalls_ = CallsIn(GetScene().ComponentsInOrder());
    ReserveFor(sceneCalls_);
    // Each level's calls are added to the scene's own count, not to the previous level's, so the
    // demand does not grow from level to level.
    levelBuilt_ = LevelController::LevelBuilt.Subscribe([this](engine::SceneObject& level) {
        std::vector<std::size_t> calls(audioSources.size(), 0);
        engine::ForEachAuthoredCallUnder(level,
                                         [&](const engine::AuthoredCall& c) { Count(c, calls); });
        for (std::size_t i = 0; i < calls.size(); ++i)
            calls[i] += sceneCalls_[i];
        ReserveFor(calls);
    });
}

void SoundManager::OnDestroy() {
    // The subscribed lambda captures this, so it must be gone before the manager is. Zero stands
    // for no subscription, the case of a newcomer that OnCreate turned away.
    if (levelBuilt_ != 0)
        LevelController::LevelBuilt.Unsubscribe(std::exchange(levelBuilt_, 0));
    SceneSingleton::OnDestroy();
}

// The result has one count per entry of audioSources, at the same index.
std::vector<std::size_t> SoundManager::CallsIn(
    const std::vector<engine::Component*>& components) const {
    std::vector<std::size_t> calls(audioSources.size(), 0);
    engine::ForEachAuthoredCall(components,
                                [&](const engine::AuthoredCall& c) { Count(c, calls); });
    return calls;
}

void SoundManager::Count(const engine::AuthoredCall& c, std::vector<std::size_t>& calls) const {
    // A call made through a service is matched by type name, a direct one by having this very
    // manager as its target.
    const bool ours =
        c.service.find != nullptr ? c.service.typeName == kTypeName : c.target.Get() == this;
    if (!ours || c.operation == nullptr ||
        (c.operation->name != "PlaySound" && c.operation->name != "PlaySoundLooped" &&
         c.operation->name != "PlaySoundVaried"))
        return;
    // Only the first source with the clip is credited, the same one TemplateOf() would pick. A
    // clip that no source has is not counted.
    for (std::size_t i = 0; i < audioSources.size(); ++i) {
        if (HasClip(audioSources[i].Get(), c.argument.text)) {
            ++calls[i];
            return;
        }
    }
}

void SoundManager::ReserveFor(const std::vector<std::size_t>& calls) {
    // Each authored call plays its clip once per event, so a clip has at most as
    // many copies busy at once as the content has calls that play it, and one at
    // least (game code plays some, a blow's, one at a time).
    std::size_t copies = 0;  // every clip's, made or set aside
    for (std::size_t i = 0; i < audioSources.size(); ++i) {
        const engine::AudioSource* source = audioSources[i].Get();
        if (source == nullptr || source->clip == nullptr)
            continue;
        // Copies set aside and copies already made both count, so repeated level builds do not
        // reserve again: with 2 set aside, 1 made and 4 calls, just 1 more is reserved.
        std::size_t have = GetScene().ReservedCopies(source->Owner());
        for (const auto& made : instantiatedAudioSources)
            have += HasClip(made.Get(), source->clip->Name()) ? 1 : 0;
        const std::size_t want = std::max<std::size_t>(calls[i], 1);
        if (want > have)
            GetScene().ReserveCopies(source->Owner(), want - have, &Owner());
        // An earlier level may have left more copies than this one wants: 5 present and 2 wanted
        // still need room for 5.
        copies += std::max(want, have);
    }
    // Room made now keeps the lists from reallocating during play, up to this number of copies.
    instantiatedAudioSources.reserve(copies);
    playingSoundAudioSourcesList.reserve(copies);
    GetScene().Routines().Reserve(copies);  // one keeps each busy copy busy
}

void SoundManager::PlaySound(std::string_view clipName, bool loop) {
    StartCopy(clipName, loop);
}

// With a copy of the clip busy, an idle one is restarted or a new one made, so the sounds overlap
// instead of cutting each other off. With none busy, the first copy made is played again. Null
// means that no template has the clip.
engine::AudioSource* SoundManager::StartCopy(std::string_view clipName, bool loop) {
    if (AnyBusy(clipName)) {
        if (engine::AudioSource* idle = restartIdleCopy(clipName))
            return idle;
        return instantiateSound(clipName);
    }
    // No copy of this clip is on the busy list at this point, so the first match can be taken
    // without asking IsBusy().
    for (const auto& made : instantiatedAudioSources) {
        engine::AudioSource* copy = made.Get();
        if (!HasClip(copy, clipName))
            continue;
        copy->Play();
        addPlayingSoundTemporarily(*copy);
        copy->loop = loop;
        copy->pitch = soundSpeed;
        return copy;
    }
    engine::AudioSource* copy = instantiateSound(clipName);
    if (copy != nullptr) {
        copy->loop = loop;
        copy->pitch = soundSpeed;
    }
    return copy;
}

// Starts an unlooped copy as StartCopy() does, then replaces its pitch and volume. A clip without
// an entry in variations is played with the two scales alone.
engine::AudioSource* SoundManager::PlayVaried(std::string_view clipName, float pitchScale,
                                              float volumeScale) {
    engine::AudioSource* copy = StartCopy(clipName, false);
    if (copy == nullptr)
        return nullptr;
    const engine::AudioSource* authored = TemplateOf(clipName);
    float semitones = 0.f;
    float kept = 1.f;
    const auto entry = std::find_if(variations.begin(), variations.end(),
                                    [&](const SoundVariation& v) { return v.clip == clipName; });
    if (entry != variations.end()) {
        const auto random01 = [&] {
            // Shifting a 32-bit number by 8 leaves 24 bits, which a float holds exactly; times
            // 1/16777216 (2 to the power -24) that is at least 0 and below 1.
            return static_cast<float>(random_.Next() >> 8) * (1.f / 16777216.f);
        };
        // With a pitch of 2, a random 0.75 gives (1.5 - 1) * 2 = 1 semitone up; in the next line,
        // a volume of 0.2 and a random 0.5 keep 0.9 of the loudness.
        semitones = (random01() * 2.f - 1.f) * entry->pitch;
        kept = 1.f - random01() * entry->volume;
        Run& run = runs_[static_cast<std::size_t>(entry - variations.begin())];
        const double now = engine::Time::Now();
        // Plays that follow each other within the window climb one step at a time up to riseSteps:
        // with 3 steps, 0, 1, 2, 3, 3. The window runs from the previous play, and a longer pause
        // starts again at 0.
        run.step =
            now - run.lastPlay <= entry->riseWindow ? std::min(run.step + 1, entry->riseSteps) : 0;
        run.lastPlay = now;
        semitones += entry->rise * static_cast<float>(run.step);
    }
    // Twelve semitones double the pitch factor: 12 gives 2, -12 gives 0.5 and 0 gives 1.
    copy->pitch = soundSpeed * pitchScale * std::exp2(semitones / 12.f);
    // Based on the template's volume, so reductions do not pile up on a copy that is played many
    // times.
    copy->volume = std::clamp(
        (authored != nullptr ? authored->volume : copy->volume) * kept * volumeScale, 0.f, 1.f);
    return copy;
}

bool SoundManager::AnyBusy(std::string_view clipName) const {
    return std::any_of(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(),
                       [&](const auto& busy) { return HasClip(busy.Get(), clipName); });
}

// Asks about this one copy, where AnyBusy() asks about any copy of a clip.
bool SoundManager::IsBusy(const engine::AudioSource& source) const {
    return std::any_of(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(),
                       [&](const auto& busy) { return busy.Get() == &source; });
}

engine::AudioSource* SoundManager::TemplateOf(std::string_view clipName) const {
    const auto found = std::find_if(audioSources.begin(), audioSources.end(),
                                    [&](const auto& t) { return HasClip(t.Get(), clipName); });
    return found != audioSources.end() ? found->Get() : nullptr;
}

engine::AudioSource* SoundManager::restartIdleCopy(std::string_view clipName) {
    const engine::AudioSource* authored = TemplateOf(clipName);
    if (authored == nullptr)
        return nullptr;  // as a new copy: the warning, and nothing plays
    for (const auto& made : instantiatedAudioSources) {
        engine::AudioSource* copy = made.Get();
        if (!HasClip(copy, clipName) || IsBusy(*copy))
            continue;
        copy->Play();
        addPlayingSoundTemporarily(*copy);
        // Loop and pitch come from the template again, so nothing of them remains from the copy's
        // previous play.
        copy->loop = authored->loop;
        copy->pitch = authored->pitch;
        return copy;
    }
    return nullptr;
}

engine::AudioSource* SoundManager::instantiateSound(std::string_view clipName) {
    engine::AudioSource* authored = TemplateOf(clipName);
    if (authored == nullptr) {
        engine::Log::Warning("no audio required", this);
        return nullptr;
    }
    engine::AudioSource& copy = GetScene().InstantiateComponent(*authored);
    // The copies become children of the manager's object, the one kept across loads.
    copy.Owner().SetParent(&Owner(), true);
    instantiatedAudioSources.emplace_back(&copy);
    addPlayingSoundTemporarily(copy);
    return &copy;
}

void SoundManager::addPlayingSoundTemporarily(engine::AudioSource& source) {
    playingSoundAudioSourcesList.emplace_back(&source);
    // The source is passed twice: as a handle that tells whether it still lives, and as a plain
    // address to find its entry by.
    StartRoutine(removePlayingSoundFromList(&source, &source));
}

// The identity pointer is only compared, never followed, because the copy may be destroyed during
// the wait. A source without a clip waits 0 seconds.
engine::Routine SoundManager::removePlayingSoundFromList(engine::Handle<engine::AudioSource> source,
                                                         engine::AudioSource* identity) {
    const engine::AudioSource* alive = source.Get();
    co_await engine::WaitSeconds{alive != nullptr && alive->clip != nullptr ? alive->clip->Length()
                                                                            : 0.f};
    // A destroyed copy's entries read null: one of them goes in its place.
    engine::AudioSource* match = source.Get() != nullptr ? identity : nullptr;
    // Each start added one entry and one routine, so each routine removes a single entry.
    const auto it =
        std::find_if(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(),
                     [&](const auto& h) { return h.Get() == match; });
    if (it != playingSoundAudioSourcesList.end())
        playingSoundAudioSourcesList.erase(it);
}

// Stored for copies started later and applied at once to those already made.
void SoundManager::SoundSpeed(float speed) {
    soundSpeed = speed;
    PlaySoundWithNewSpeed();
}

void SoundManager::PlaySoundWithNewSpeed() {
    for (const auto& made : instantiatedAudioSources) {
        // Idle copies are set as well as busy ones, and a pitch given by PlayVaried() is replaced
        // by the plain speed.
        if (engine::AudioSource* copy = made.Get())
            copy->pitch = soundSpeed;
    }
}
