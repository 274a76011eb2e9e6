// The simulator's whole run: options, script, session, frames and dumps. Exit
// status 0 after a run, 1 after a run that could not write all its analytics or
// dump lines (LineFile.h), 2 for bad arguments, content or scripts (the reason
// goes to standard error).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"

namespace app {

// `extraTypes` adds content types beyond the engine's and the game's (test builds).
int RunSimulator(const std::vector<std::string>& args,
                 const std::function<void(engine::TypeRegistry&)>& extraTypes = {});

}  // namespace app
