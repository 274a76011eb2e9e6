// runner: the game in a window, drawn with OpenGL and heard through OpenAL.
#include <string>
#include <vector>

#include "apps/desktop/DesktopPlayer.h"

int main(int argc, char** argv) {
    return app::RunDesktop(std::vector<std::string>(argv + 1, argv + argc));
}
