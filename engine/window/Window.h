#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (functions through
// libepoxy), or in a browser the page's canvas with a WebGL 2 (OpenGL ES 3.0) context. Portrait
// 720 x 1280 by default, resizable and high-DPI aware: sizes come in window points (what the
// desktop reports; CSS pixels in a page, where the page's layout sizes the canvas) and drawable
// pixels (what OpenGL draws into); the game works in drawable pixels.
#include <glm/vec2.hpp>
#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine {

// The window or its GL context could not be made (no display, no OpenGL 3.3).
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Window {
public:
    struct Options {
        int width = 720;  // window points
        int height = 1280;
        std::string title = "Spark Squad";
        bool resizable = true;
        bool hidden = false;  // screenshot runs need no visible window
    };

    // Throws WindowError saying why when SDL's video or the GL context cannot start.
    static std::unique_ptr<Window> Open(const Options& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return _window; }
    void* glContext() const { return _context; }
    glm::ivec2 size() const;          // window points
    glm::ivec2 drawableSize() const;  // pixels
    // Drawable pixels per window point along x and y (2 on a typical high-DPI screen).
    glm::vec2 pixelScale() const;
    void SetSwapInterval(int interval);
    int swapInterval() const { return _swapInterval; }
    void Swap();
    // "4.5 (Core Profile) Mesa ..." and the renderer string, for logs.
    std::string glDescription() const;

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _swapInterval = -100;
};

}  // namespace engine
