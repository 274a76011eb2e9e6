/*
 * Passes a component's requests on to its owning object and that object's scene, so owner_, which
 * starts null, must be set before any call here.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

Scene& Component::GetScene() const {
    return owner_->GetScene();
}

std::string_view Component::LogName() const {
    return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
    // The flag is not written here; the change goes through the scene, which runs the enable and
    // disable hooks.
    owner_->GetScene().SetEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene& scene = owner_->GetScene();
    // A scene that is not live refuses too, under the same warning.
    if (!scene.IsLive() || !owner_->ActiveInHierarchy()) {
        Log::Warning("a timed routine cannot start on an inactive object", this);
        return {};
    }
    if (!enabled_) {
        Log::Warning("a timed routine cannot start on a disabled component", this);
        return {};
    }
    return scene.Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    owner_->GetScene().Routines().Stop(handle);
    handle.Reset();
}

void Component::StopAllRoutines() {
    // Matches by the owner given to Start in StartRoutine.
    owner_->GetScene().Routines().StopAll(this);
}

}  // namespace engine
