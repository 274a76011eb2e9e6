#include "tests/support/TestTypes.h"

#include "tests/support/ClickProbe.h"
#include "tests/support/Probe.h"

namespace testing_support {

void RegisterTestTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<Probe>();
    registry.RegisterComponent<ClickProbe>();
}

}  // namespace testing_support
