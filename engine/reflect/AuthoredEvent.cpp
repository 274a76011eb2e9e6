/*
 * Runs an event's authored calls in list order, passing over those whose target or operation is
 * null.
 */
#include "engine/reflect/AuthoredEvent.h"

#include "engine/reflect/Operations.h"

namespace engine {

void AuthoredEvent::Invoke() const {
    for (const AuthoredCall& call : calls_) {
        Object* target = call.target.Get();
        if (target != nullptr && call.operation != nullptr)
            call.operation->invoke(*call.operation, *target, call.argument);
    }
}

}  // namespace engine
