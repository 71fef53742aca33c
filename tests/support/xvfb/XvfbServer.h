// A private virtual X server for as long as the object lives. Xvfb -displayfd picks a free
// display itself and says which, so tests started side by side never take the same number.
// The server dies with the process that started it, even when that process crashes; a forked
// child that exits normally leaves it running for its parent.
#pragma once

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace testsupport {

class XvfbServer {
public:
    explicit XvfbServer(const char* screen = "800x1400x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        _owner = getpid();
        _pid = fork();
        if (_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != _owner) _exit(0);  // the parent is gone already
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number and its newline may come in two writes: read up to the newline. A server
        // that fails (or is not installed) closes the pipe first.
        std::string number;
        char c = 0;
        while (_pid > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty() && c == '\n') {
            _display = ":" + number;
        } else {
            Stop();
        }
    }
    ~XvfbServer() {
        if (getpid() == _owner) Stop();
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& display() const { return _display; }

private:
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

    pid_t _owner = -1;
    pid_t _pid = -1;
    std::string _display;
};

}  // namespace testsupport
