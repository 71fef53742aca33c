// The windowed tests need an X display. When there is none and Xvfb is installed, the test
// binary starts a private virtual X server before main and uses it: Xvfb -displayfd picks a free
// display itself and says which, so ctest can run many such binaries side by side without two
// of them taking the same number (xvfb-run -a can: both pick the same free number, one server
// fails, and that xvfb-run exits 1 after a passing test). The server dies with the binary, even
// when it crashes. Listing tests never needs a display. When there is a display, SDL's dummy
// video driver (which ctest sets for every test binary) is lifted here: these tests are about
// the real window. Without a display and without Xvfb the windowed tests skip.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ListingTests() {
    std::ifstream f("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return all.find("--gtest_list_tests") != std::string::npos;
}

class PrivateDisplay {
public:
    PrivateDisplay() {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            LiftDummyDriver();
            return;
        }
        if (access("/usr/bin/Xvfb", X_OK) != 0 || ListingTests()) return;
        const std::string number = StartServer();
        if (number.empty()) return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        LiftDummyDriver();
    }
    ~PrivateDisplay() {
        // A forked child that exits normally must not take the parent's server with it.
        if (_server <= 0 || getpid() != _owner) return;
        kill(_server, SIGTERM);
        waitpid(_server, nullptr, 0);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

private:
    static void LiftDummyDriver() {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver && std::strcmp(driver, "dummy") == 0) unsetenv("SDL_VIDEODRIVER");
    }

    // The display number the server took, or "" when it did not start.
    std::string StartServer() {
        int fds[2];
        if (pipe(fds) != 0) return "";
        _owner = getpid();
        _server = fork();
        if (_server < 0) {
            close(fds[0]);
            close(fds[1]);
            return "";
        }
        if (_server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != _owner) _exit(0);  // the binary is gone already
            close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1536x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number and its newline may come in two writes: read up to the newline. A server
        // that fails closes the pipe first.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty() || c != '\n') {
            kill(_server, SIGTERM);
            waitpid(_server, nullptr, 0);
            _server = -1;
            return "";
        }
        return number;
    }

    pid_t _owner = -1;
    pid_t _server = -1;
};

const PrivateDisplay s_display;

}  // namespace
