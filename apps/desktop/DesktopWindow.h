// The player's window: a resizable GLFW window with an OpenGL 3.3 core
// context, the game's letterboxed picture inside it, and the mouse as the
// game's single pointer.
//
// The left button is the finger: its presses, releases and the cursor's moves
// go to engine::Input in game screen pixels (Letterbox.h), other buttons are
// ignored, and Escape asks the window to close. Typed characters, Backspace and
// Enter (held keys repeat) go to engine::TextInput for the text field being
// edited; F2 and F5 presses are noted for the player (TakeConsoleKey,
// TakeReloadKey). The picture follows the framebuffer's size (in pixels, so a
// high-DPI screen draws at full detail); PollEvents reports whether it changed.
// One window per process.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"

struct GLFWwindow;

namespace app {

class DesktopWindow {
public:
    // The window, or null with `error` saying why (no display, no OpenGL 3.3).
    static std::unique_ptr<DesktopWindow> Open(int width, int height, const std::string& title,
                                               std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Handles the window's events; true when the picture's size or place changed.
    bool PollEvents();
    bool ShouldClose() const;
    // Whether the mouse reaches the game (a replay plays without it).
    void SetPointerEnabled(bool enabled) { pointerEnabled_ = enabled; }
    void SwapBuffers();
    // Whether F2 was pressed since the last call.
    bool TakeConsoleKey();
    // Whether F5 was pressed since the last call.
    bool TakeReloadKey();

    int FramebufferWidth() const { return framebufferWidth_; }
    int FramebufferHeight() const { return framebufferHeight_; }
    // The game's picture in the framebuffer, pixels, origin at the bottom-left.
    engine::Rect Picture() const { return picture_; }

private:
    explicit DesktopWindow(GLFWwindow* window);
    bool UpdatePicture();
    engine::Vec2 GamePosition(double x, double y) const;

    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnCharacter(GLFWwindow* window, unsigned int codePoint);

    GLFWwindow* window_;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    engine::Rect picture_{};
    bool consoleKey_ = false;
    bool reloadKey_ = false;
    bool pointerEnabled_ = true;
};

}  // namespace app
