// A session context of the test's own, current while it lives: for tests of a
// bare scene, of the pointer or of the screen that make no world (a World or a
// GameWorld has its own). Declare it before the scene it serves.
#pragma once

#include "engine/context/SessionContext.h"

namespace testing_support {

struct OwnContext {
    engine::SessionContext context;
    engine::ContextScope bound{context};
};

}  // namespace testing_support
