/*
 * Brings up SDL video, a window and its OpenGL context, and keeps both handles in one owning
 * object. Open works in a fixed order: context attributes, window, context, making it current,
 * then the version check and swap interval, which both need a current context. Afterwards the
 * caller draws at drawableSize and calls Swap to show the finished frame.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include "engine/gl/GlApi.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const Options& options) {
    if (options.width < 1 || options.height < 1) {
        throw std::out_of_range("Window::Open: width and height must be at least 1");
    }
    if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw WindowError(std::string("cannot start SDL video: ") + SDL_GetError());
        }
    }
    // WebGL 2 is OpenGL ES 3.0; on a desktop, OpenGL 3.3 core.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glapi::kEs ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        glapi::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Owned from here on, so a throw below runs the destructor, which frees whichever handles
    // exist by then.
    std::unique_ptr<Window> w(new Window());
    w->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->_window) throw WindowError(std::string("cannot create the window: ") + SDL_GetError());
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        throw WindowError(std::string("cannot create an OpenGL 3.3 core context: ") +
                          SDL_GetError());
    }
    SDL_GL_MakeCurrent(w->_window, w->_context);
#ifndef __EMSCRIPTEN__
    // epoxy gives the version as ten times major plus minor, so 33 means 3.3.
    if (epoxy_gl_version() < 33) {
        throw WindowError("OpenGL 3.3 is needed, the driver offers " +
                          std::to_string(epoxy_gl_version()));
    }
#endif
    w->SetSwapInterval(0);
    return w;
}

Window::~Window() {
    // The context goes first, while the window it was created for still exists.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

glm::vec2 Window::pixelScale() const {
    const glm::ivec2 s = size(), d = drawableSize();
    // A 720-point width drawn at 1440 pixels gives 2; a zero size gives 1 instead of dividing by
    // zero.
    return {s.x > 0 ? static_cast<float>(d.x) / s.x : 1.f,
            s.y > 0 ? static_cast<float>(d.y) / s.y : 1.f};
}

void Window::SetSwapInterval(int interval) {
    // _swapInterval starts at -100, so the first call from Open, with 0, gets past this test.
    if (interval == _swapInterval) return;
    _swapInterval = interval;
    // In a browser the page's animation frames pace the game, and SDL's swap interval would
    // retime a main loop that may not exist yet.
    if (!glapi::kEs) SDL_GL_SetSwapInterval(interval);
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

std::string Window::glDescription() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, which std::string must not be given, so "?" stands in.
    return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

}  // namespace engine
