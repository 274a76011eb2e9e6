// The test support's content types (Probe, ClickProbe, CallProbe and the others)
// and its class-wide event, for loaders and the simulator built with them.
#pragma once

#include "engine/content/TypeRegistry.h"

namespace testing_support {
void RegisterTestTypes(engine::TypeRegistry& registry);
}
