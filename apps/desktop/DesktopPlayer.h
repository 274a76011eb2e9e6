// runner's whole run: options, window, sound, session, renderer and the frame
// loop with scripted input, screenshots and the time limit.
//
// Exit status 0 after the window closes (Escape, the close button,
// --quit-after, or the end of a replay), kLinesLost when analytics lines could
// not all be written (LineFile.h), 2 for bad arguments, content, scripts, replays
// or screenshot files, kNoDisplay when no window can be opened; reasons go to
// standard error.
#pragma once

#include <string>
#include <vector>

namespace app {

constexpr int kLinesLost = 1;
constexpr int kNoDisplay = 3;

int RunDesktop(const std::vector<std::string>& args);

}  // namespace app
