#include "engine/scene/AuthoredEvent.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/Operations.h"
#include "engine/scene/Scene.h"

namespace engine {

Object* AuthoredCall::Target() const {
    if (Object* stored = target.Get())
        return stored;
    if (service.find == nullptr)
        return nullptr;
    SceneObject* scope = service.scope.Get();
    if (scope == nullptr || !scope->GetScene().IsLive())
        return nullptr;
    Scene& scene = scope->GetScene();
    const std::uint64_t version = scene.OrderVersion();
    if (service.missed && service.missedAt == version)
        return nullptr;
    Component* found = service.find(scene);
    if (found == nullptr) {
        service.missed = true;
        service.missedAt = version;
        Log::Warning("no " + std::string(service.typeName) + " in the scene for an authored call",
                     scope);
        return nullptr;
    }
    service.missed = false;
    target = found;
    return found;
}

void AuthoredEvent::Invoke() const {
    for (const AuthoredCall& call : calls_) {
        if (call.operation == nullptr)
            continue;
        if (Object* target = call.Target())
            call.operation->invoke(*call.operation, *target, call.argument);
    }
}

}  // namespace engine
