#pragma once
// The frame loop of a page: the browser calls `frame` once per animation frame (it paces the
// game; nothing here waits or spins). main() starts it and returns, so whatever `frame` uses
// must live on after main: the loop and everything it captures stay until the page closes.
//
//   auto* game = new Game(...);   // never deleted: the page owns it
//   engine::BrowserLoop::Start([game] { game->Frame(); });
//   return 0;
#include <functional>

namespace engine {

class BrowserLoop {
public:
    // Starts the loop (once per page). An exception escaping `frame` stops the loop and goes to
    // `onFault` with its text; the page shows it.
    static void Start(std::function<void()> frame, std::function<void(const char*)> onFault);
};

}  // namespace engine
