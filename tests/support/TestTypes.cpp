/*
 * Adds the test components and one class-wide event to the given registry; this has to happen
 * before a loader reads content that uses them.
 */
#include "tests/support/TestTypes.h"

#include "tests/support/CallProbe.h"
#include "tests/support/ClickProbe.h"
#include "tests/support/GameProbes.h"
#include "tests/support/Probe.h"

namespace testing_support {

void RegisterTestTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<Probe>();
    registry.RegisterComponent<ClickProbe>();
    registry.RegisterComponent<ResetProbe>();
    registry.RegisterComponent<CountingWindow>();
    registry.RegisterComponent<CallProbe>();
    registry.RegisterEvent("CallProbe.Rang", CallProbe::Rang);
}

}  // namespace testing_support
