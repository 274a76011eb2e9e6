#include "game/Sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/scene/Operations.h"

namespace {

bool HasClip(const engine::AudioSource* source, std::string_view clipName) {
    return source != nullptr && source->clip != nullptr && source->clip->Name() == clipName;
}

}  // namespace

void SoundManager::Operations(engine::OperationList& ops) {
    ops.Add(
        "PlaySound", +[](SoundManager& s, std::string_view clip) { s.PlaySound(clip, false); });
    ops.Add(
        "PlaySoundLooped",
        +[](SoundManager& s, std::string_view clip) { s.PlaySound(clip, true); });
    ops.Add(
        "SoundSpeed", +[](SoundManager& s, float speed) { s.SoundSpeed(speed); });
}

void SoundManager::OnCreate() {
    SceneSingleton::OnCreate();
    // A rejected newcomer's object is not kept: it would pile up, one per load.
    if (IsRegistered())
        Owner().KeepAcrossLoads();
}

void SoundManager::PlaySound(std::string_view clipName, bool loop) {
    if (AnyBusy(clipName)) {
        if (!restartIdleCopy(clipName))
            instantiateSound(clipName);
        return;
    }
    for (const auto& made : instantiatedAudioSources) {
        engine::AudioSource* copy = made.Get();
        if (!HasClip(copy, clipName))
            continue;
        copy->Play();
        addPlayingSoundTemporarily(*copy);
        copy->loop = loop;
        copy->pitch = soundSpeed;
        return;
    }
    if (engine::AudioSource* copy = instantiateSound(clipName)) {
        copy->loop = loop;
        copy->pitch = soundSpeed;
    }
}

bool SoundManager::AnyBusy(std::string_view clipName) const {
    return std::any_of(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(),
                       [&](const auto& busy) { return HasClip(busy.Get(), clipName); });
}

bool SoundManager::IsBusy(const engine::AudioSource& source) const {
    return std::any_of(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(),
                       [&](const auto& busy) { return busy.Get() == &source; });
}

engine::AudioSource* SoundManager::TemplateOf(std::string_view clipName) const {
    const auto found = std::find_if(audioSources.begin(), audioSources.end(),
                                    [&](const auto& t) { return HasClip(t.Get(), clipName); });
    return found != audioSources.end() ? found->Get() : nullptr;
}

bool SoundManager::restartIdleCopy(std::string_view clipName) {
    const engine::AudioSource* authored = TemplateOf(clipName);
    if (authored == nullptr)
        return false;  // as a new copy: the warning, and nothing plays
    for (const auto& made : instantiatedAudioSources) {
        engine::AudioSource* copy = made.Get();
        if (!HasClip(copy, clipName) || IsBusy(*copy))
            continue;
        copy->Play();
        addPlayingSoundTemporarily(*copy);
        copy->loop = authored->loop;
        copy->pitch = authored->pitch;
        return true;
    }
    return false;
}

engine::AudioSource* SoundManager::instantiateSound(std::string_view clipName) {
    engine::AudioSource* authored = TemplateOf(clipName);
    if (authored == nullptr) {
        engine::Log::Warning("no audio required", this);
        return nullptr;
    }
    engine::AudioSource& copy = GetScene().InstantiateComponent(*authored);
    copy.Owner().SetParent(&Owner(), true);
    instantiatedAudioSources.emplace_back(&copy);
    addPlayingSoundTemporarily(copy);
    return &copy;
}

void SoundManager::addPlayingSoundTemporarily(engine::AudioSource& source) {
    playingSoundAudioSourcesList.emplace_back(&source);
    StartRoutine(removePlayingSoundFromList(&source, &source));
}

engine::Routine SoundManager::removePlayingSoundFromList(engine::Handle<engine::AudioSource> source,
                                                         engine::AudioSource* identity) {
    const engine::AudioSource* alive = source.Get();
    co_await engine::WaitSeconds{alive != nullptr && alive->clip != nullptr ? alive->clip->Length()
                                                                            : 0.f};
    // A destroyed copy's entries read null: one of them goes in its place.
    engine::AudioSource* match = source.Get() != nullptr ? identity : nullptr;
    const auto it =
        std::find_if(playingSoundAudioSourcesList.begin(), playingSoundAudioSourcesList.end(),
                     [&](const auto& h) { return h.Get() == match; });
    if (it != playingSoundAudioSourcesList.end())
        playingSoundAudioSourcesList.erase(it);
}

void SoundManager::SoundSpeed(float speed) {
    soundSpeed = speed;
    PlaySoundWithNewSpeed();
}

void SoundManager::PlaySoundWithNewSpeed() {
    for (const auto& made : instantiatedAudioSources) {
        if (engine::AudioSource* copy = made.Get())
            copy->pitch = soundSpeed;
    }
}
