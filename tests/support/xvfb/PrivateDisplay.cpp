// The windowed tests need an X display. When there is none, the test binary starts a private
// virtual X server before main and uses it (XvfbServer: ctest can run many such binaries side
// by side; xvfb-run -a, used before, can give two of them the same display number, and the one
// whose server failed exits 1 after a passing test). Listing tests never needs a display. When
// there is a display, SDL's dummy video driver (which ctest sets for every test binary) is
// lifted here: these tests are about the real window. Without a display and without Xvfb the
// windowed tests skip.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tests/support/xvfb/XvfbServer.h"

namespace {

bool ListingTests() {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return all.find("--gtest_list_tests") != std::string::npos;
}

void LiftDummyDriver() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) unsetenv("SDL_VIDEODRIVER");
}

std::unique_ptr<testsupport::XvfbServer> UseADisplay() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        LiftDummyDriver();
        return nullptr;
    }
    if (ListingTests()) return nullptr;
    auto server = std::make_unique<testsupport::XvfbServer>("1024x1536x24");
    if (server->display().empty()) return nullptr;
    setenv("DISPLAY", server->display().c_str(), 1);
    LiftDummyDriver();
    return server;
}

const std::unique_ptr<testsupport::XvfbServer> s_server = UseADisplay();

}  // namespace
