#pragma once
// SIGINT, SIGTERM and SIGHUP ask a run to end. The handler only records which signal came (an
// async-signal-safe store to a sig_atomic_t); the frame loops read it once a frame and end the
// run the normal way, so the report is written and the save store closed, and the program
// exits with 128 + the signal's number. The handler is reset after its first use: a second
// signal of the same kind ends a run that does not stop at once the usual way.
#include <csignal>

namespace engine {

class StopSignals {
public:
    // Installs the handlers; call before SDL starts, which keeps handlers already set.
    static void Install();
    // The first stop signal received, or 0.
    static int Received();
    // The exit code for a run that a signal stopped: 128 + its number.
    static int ExitCode(int signal) { return 128 + signal; }
};

}  // namespace engine
