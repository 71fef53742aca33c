#include "engine/window/web/BrowserLoop.h"

#include <emscripten.h>

#include <exception>

namespace engine {

namespace {

struct Loop {
    std::function<void()> frame;
    std::function<void(const char*)> onFault;
};

void RunFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    try {
        loop->frame();
    } catch (const std::exception& e) {
        emscripten_cancel_main_loop();
        loop->onFault(e.what());
    }
}

}  // namespace

void BrowserLoop::Start(std::function<void()> frame, std::function<void(const char*)> onFault) {
    // Lives as long as the page; 0 frames per second: requestAnimationFrame's own rate. Not
    // simulating an infinite loop lets main return normally (its locals are destroyed then).
    auto* loop = new Loop{std::move(frame), std::move(onFault)};
    emscripten_set_main_loop_arg(&RunFrame, loop, 0, false);
}

}  // namespace engine
