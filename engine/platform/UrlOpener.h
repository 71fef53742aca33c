#pragma once
// Opens a web page in the desktop's browser (the settings' privacy-policy link). Only plain
// http and https addresses with a well-formed host pass; everything else is refused with one
// log line. The opener (xdg-open by default) is started with fork and exec and the address as
// its single argument, never through a shell, and the game does not wait for it. In a browser
// the address opens in a new tab instead (the same checks first).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener {
public:
    // Checks and opens the address. Returns true when the opener was started (or, while
    // recording, when the address was recorded); false when refused or the opener could not
    // be started.
    static bool Open(std::string_view url);

    // The check alone: true for an acceptable address, else false with the reason.
    static bool IsAllowed(std::string_view url, std::string* reason = nullptr);

    // Tests: while recording, accepted addresses are kept instead of launched.
    static void StartRecording();
    static void StopRecording();
    static const std::vector<std::string>& Recorded();

    // The program started with the address as its one argument; looked up on PATH when the
    // name has no slash. Default "xdg-open".
    static void SetOpenerProgram(std::string program);

    // Back to the start state: not recording, nothing recorded, xdg-open.
    static void Reset();
};

}  // namespace engine
