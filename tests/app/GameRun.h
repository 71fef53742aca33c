#pragma once
// Runs the game's executable (SPARKSQUAD_EXE) as a player or a script starts it: its own
// environment changes, its output kept in files, a deadline after which it is killed (and the
// test fails), the exit code as a shell reports it (128 + N for a death by signal N).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/engine/platform/TempDir.h"
#include "tests/support/Files.h"
#include "tests/support/xvfb/XvfbServer.h"

#ifndef SPARKSQUAD_EXE
#error "SPARKSQUAD_EXE names the game's executable"
#endif

namespace apptest {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using testsupport::ReadText;

inline int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct Outcome {
    int exitCode = -1;  // the exit status, or 128 + N when signal N killed it
    std::string out;
    std::string err;
};

// One run of the game. Environment changes apply to the child only.
class GameRun {
public:
    explicit GameRun(std::vector<std::string> args) : _args(std::move(args)) {}
    GameRun& Set(const std::string& name, const std::string& value) {
        _set.emplace_back(name, value);
        return *this;
    }
    GameRun& Unset(const std::string& name) {
        _unset.push_back(name);
        return *this;
    }

    void Start() {
        _out = _logs.path() / "out.txt";
        _err = _logs.path() / "err.txt";
        _pid = fork();
        ASSERT_GE(_pid, 0);
        if (_pid == 0) {
            const int out = ::open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            for (const auto& name : _unset) unsetenv(name.c_str());
            for (const auto& [name, value] : _set) setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> argv;
            std::string exe = SPARKSQUAD_EXE;
            argv.push_back(exe.data());
            for (auto& a : _args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
    }
    void Signal(int signal) { kill(_pid, signal); }
    std::string ErrSoFar() const { return ReadText(_err); }

    // Waits for the end (killing the game after `deadline`, which fails the test).
    Outcome Wait(std::chrono::seconds deadline = 120s) {
        Outcome o;
        int status = 0;
        const auto until = std::chrono::steady_clock::now() + deadline;
        pid_t done = 0;
        while ((done = waitpid(_pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(20ms);
        }
        if (done == 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            ADD_FAILURE() << "the game was still running after " << deadline.count() << " s";
        }
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        o.out = ReadText(_out);
        o.err = ReadText(_err);
        return o;
    }
    Outcome Run(std::chrono::seconds deadline = 120s) {
        Start();
        return Wait(deadline);
    }

private:
    std::vector<std::string> _args;
    std::vector<std::pair<std::string, std::string>> _set;
    std::vector<std::string> _unset;
    engine::test::TempDir _logs;
    fs::path _out, _err;
    pid_t _pid = -1;
};

// Waits until `done` holds (false after `deadline`).
template <class F>
bool WaitFor(F done, std::chrono::seconds deadline = 30s) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

inline bool HaveProgram(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A private X server for a windowed run: display() is empty when it did not start.
using Xvfb = testsupport::XvfbServer;

}  // namespace apptest
