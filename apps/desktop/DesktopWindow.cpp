/*
 * Opens the GLFW window and turns its callbacks into game input. GLFW calls plain functions, so
 * the constructor stores the object as the window's user pointer and the static handlers fetch it
 * back from there. PollEvents runs those handlers, which queue pointer and text input or set key
 * flags, and then refits the picture if the framebuffer changed. The flags stay set until the
 * player takes them.
 */
#include "apps/desktop/DesktopWindow.h"

#include <GLFW/glfw3.h>

#include <utility>

#include "apps/common/Letterbox.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"

namespace app {
namespace {

// GLFW reports the reason for a failure only through its error callback, so the latest one is kept
// here for Open to add to its message.
std::string lastGlfwError;

void OnGlfwError(int code, const char* description) {
    lastGlfwError = std::string(description) + " (GLFW error " + std::to_string(code) + ")";
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(int width, int height, const std::string& title,
                                                   std::string& error) {
    glfwSetErrorCallback(OnGlfwError);
    if (glfwInit() != GLFW_TRUE) {
        error = "no display is available: " + lastGlfwError;
        return nullptr;
    }
    // Hints affect only windows created after them, so they are set between glfwInit and
    // glfwCreateWindow. Forward compatibility is what macOS requires for a core context.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (window == nullptr) {
        error = "the window could not be opened with OpenGL 3.3: " + lastGlfwError;
        // No DesktopWindow exists yet whose destructor would shut GLFW down.
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    // The constructor is private, which rules out make_unique. UpdatePicture then runs once so
    // that sizes and picture are valid before the first PollEvents.
    std::unique_ptr<DesktopWindow> w(new DesktopWindow(window));
    w->UpdatePicture();
    return w;
}

DesktopWindow::DesktopWindow(GLFWwindow* window) : window_(window) {
    // GLFW keeps this address for the handlers, so the object must stay where it is; that is why
    // it lives on the heap and cannot be copied.
    glfwSetWindowUserPointer(window_, this);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetKeyCallback(window_, OnKey);
    glfwSetCharCallback(window_, OnCharacter);
}

DesktopWindow::~DesktopWindow() {
    glfwDestroyWindow(window_);
    // Shuts down the whole library, so no other GLFW window may be in use by then.
    glfwTerminate();
}

bool DesktopWindow::PollEvents() {
    glfwPollEvents();
    return UpdatePicture();
}

bool DesktopWindow::ShouldClose() const {
    return glfwWindowShouldClose(window_) == GLFW_TRUE;
}

void DesktopWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}

bool DesktopWindow::TakeConsoleKey() {
    // Reads and clears in one step; several presses between two calls count as one.
    return std::exchange(consoleKey_, false);
}

bool DesktopWindow::TakeReloadKey() {
    return std::exchange(reloadKey_, false);
}

bool DesktopWindow::UpdatePicture() {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    if (w == framebufferWidth_ && h == framebufferHeight_)
        return false;
    framebufferWidth_ = w;
    framebufferHeight_ = h;
    picture_ = Letterbox::Fit(w, h);
    return true;
}

engine::Vec2 DesktopWindow::GamePosition(double x, double y) const {
    int ww = 0, wh = 0;
    // The cursor comes in screen coordinates and the picture is in framebuffer pixels. On a screen
    // where a 540x960 window has a 1080x1920 framebuffer the two differ by a factor of 2, so the
    // conversion gets both sizes.
    glfwGetWindowSize(window_, &ww, &wh);
    return Letterbox::ToGame(
        {static_cast<float>(x), static_cast<float>(y)},
        {static_cast<float>(ww), static_cast<float>(wh)},
        {static_cast<float>(framebufferWidth_), static_cast<float>(framebufferHeight_)}, picture_);
}

void DesktopWindow::OnMouseButton(GLFWwindow* window, int button, int action, int) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || (action != GLFW_PRESS && action != GLFW_RELEASE))
        return;
    const auto* self = static_cast<const DesktopWindow*>(glfwGetWindowUserPointer(window));
    if (!self->pointerEnabled_)
        return;
    // The button callback carries no position, so it is asked for here.
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    engine::Input::Queue(
        {action == GLFW_PRESS ? engine::PointerEventKind::Down : engine::PointerEventKind::Up,
         self->GamePosition(x, y)});
}

void DesktopWindow::OnCursor(GLFWwindow* window, double x, double y) {
    const auto* self = static_cast<const DesktopWindow*>(glfwGetWindowUserPointer(window));
    if (!self->pointerEnabled_)
        return;
    engine::Input::Queue({engine::PointerEventKind::Move, self->GamePosition(x, y)});
}

void DesktopWindow::OnKey(GLFWwindow* window, int key, int, int action, int) {
    // The three command keys react to the first press only; a held F2 would otherwise keep opening
    // and closing the console.
    if (action == GLFW_PRESS && key == GLFW_KEY_ESCAPE)
        glfwSetWindowShouldClose(window, GLFW_TRUE);
    if (action == GLFW_PRESS && key == GLFW_KEY_F2)
        static_cast<DesktopWindow*>(glfwGetWindowUserPointer(window))->consoleKey_ = true;
    if (action == GLFW_PRESS && key == GLFW_KEY_F5)
        static_cast<DesktopWindow*>(glfwGetWindowUserPointer(window))->reloadKey_ = true;
    if (action != GLFW_PRESS && action != GLFW_REPEAT)
        return;
    if (key == GLFW_KEY_BACKSPACE)
        engine::TextInput::QueueKey(engine::TextKey::Backspace);
    if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)
        engine::TextInput::QueueKey(engine::TextKey::Submit);
}

// GLFW delivers Unicode code points here, after the keyboard layout is applied. Backspace and
// Enter do not arrive as characters, which is why OnKey queues them.
void DesktopWindow::OnCharacter(GLFWwindow*, unsigned int codePoint) {
    engine::TextInput::QueueCharacter(static_cast<char32_t>(codePoint));
}

}  // namespace app
