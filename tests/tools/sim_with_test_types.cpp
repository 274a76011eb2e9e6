// runner-sim with the test support's component types, so tests can drive
// fixture scenes that use them through the whole simulator.
#include <string>
#include <vector>

#include "apps/headless/Simulator.h"
#include "tests/support/TestTypes.h"

int main(int argc, char** argv) {
    return app::RunSimulator(std::vector<std::string>(argv + 1, argv + argc),
                             testing_support::RegisterTestTypes);
}
