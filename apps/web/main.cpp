// runner in the browser: the game on the page's canvas, drawn with WebGL 2,
// played by touch or mouse, heard through Web Audio, saved in local storage.
#include <string>
#include <vector>

#include "apps/web/WebPlayer.h"

int main(int argc, char** argv) {
    return app::WebPlayer::Run(std::vector<std::string>(argv + 1, argv + argc));
}
