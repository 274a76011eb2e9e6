/*
 * Invokes the authored response on enabling, unless the previous disable left the component's and
 * object's own switches on.
 */
#include "engine/scene/EnableListener.h"

#include "engine/scene/SceneObject.h"

namespace engine {

void EnableListener::OnEnable() {
    const bool shownAgain = hiddenByAncestor_;
    hiddenByAncestor_ = false;
    if (!shownAgain)
        response.Invoke();
}

void EnableListener::OnDisable() {
    hiddenByAncestor_ = Enabled() && Owner().ActiveSelf();
}

}  // namespace engine
