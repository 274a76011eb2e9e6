// runner-sim: the game without a window or sound, on a fixed frame time.
#include <string>
#include <vector>

#include "apps/headless/Simulator.h"

int main(int argc, char** argv) {
    return app::RunSimulator(std::vector<std::string>(argv + 1, argv + argc));
}
