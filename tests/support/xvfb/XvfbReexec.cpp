// The windowed tests need an X display. When there is none and xvfb-run is installed, the test
// binary runs itself again inside a private virtual X server (xvfb-run -a picks a free display,
// so ctest can run tests in parallel). Listing tests never needs a display. When there is a
// display, SDL's dummy video driver (which ctest sets for every test binary) is lifted here:
// these tests are about the real window.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct XvfbReexec {
    XvfbReexec() {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            const char* driver = std::getenv("SDL_VIDEODRIVER");
            if (driver && std::strcmp(driver, "dummy") == 0) unsetenv("SDL_VIDEODRIVER");
            return;
        }
        if (std::getenv("SPARK_XVFB_CHILD"))
            return;  // already inside xvfb-run, and still no display
        const char* xvfb = "/usr/bin/xvfb-run";
        if (access(xvfb, X_OK) != 0) return;
        std::ifstream f("/proc/self/cmdline", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(f)),
                              std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        for (size_t start = 0; start < all.size();) {
            const size_t end = all.find('\0', start);
            args.push_back(all.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        for (const std::string& a : args) {
            if (a.rfind("--gtest_list_tests", 0) == 0) return;
        }
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
        if (n <= 0) return;
        self[n] = '\0';
        std::vector<std::string> cmd = {xvfb, "-a", "-s", "-screen 0 1024x1536x24 -nolisten tcp",
                                        self};
        for (size_t i = 1; i < args.size(); ++i) cmd.push_back(args[i]);
        std::vector<char*> argv;
        for (std::string& s : cmd) argv.push_back(s.data());
        argv.push_back(nullptr);
        setenv("SPARK_XVFB_CHILD", "1", 1);
        unsetenv("SDL_VIDEODRIVER");
        execv(xvfb, argv.data());
        // exec failed: run here; the windowed tests will skip.
    }
};

const XvfbReexec s_reexec;

}  // namespace
