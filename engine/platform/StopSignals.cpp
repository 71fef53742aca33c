/*
 * Installs one handler for three stop signals and keeps the number of the first signal seen.
 */
#include "engine/platform/StopSignals.h"

#include <initializer_list>

namespace engine {

namespace {
volatile std::sig_atomic_t g_received = 0;

extern "C" void RecordStopSignal(int signal) {
    if (g_received == 0) g_received = signal;
}
}  // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocking call that one of these signals interrupts can fail with
    // EINTR.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int StopSignals::Received() {
    return g_received;
}

}  // namespace engine
