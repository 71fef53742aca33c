/*
 * Keeps one process-wide tally that Record raises from whichever thread allocates, unless that
 * thread is inside an Excluded scope. Relaxed ordering is enough because the counter guards no
 * other data. Record must not allocate, or operator new would call back into it.
 */
#include "engine/app/AllocationCounter.h"

#include <atomic>

namespace engine {

namespace {
// Constant-initialised: operator new may run before any dynamic initialiser.
constinit std::atomic<int64_t> g_allocations{0};
constinit std::atomic<bool> g_installed{false};
// A depth, not a flag, so leaving an inner scope does not end the outer one.
constinit thread_local int t_excludedDepth = 0;
}  // namespace

AllocationCounter::Excluded::Excluded() noexcept {
    ++t_excludedDepth;
}
AllocationCounter::Excluded::~Excluded() {
    --t_excludedDepth;
}

bool AllocationCounter::Installed() {
    return g_installed.load(std::memory_order_relaxed);
}
int64_t AllocationCounter::Count() {
    return g_allocations.load(std::memory_order_relaxed);
}
void AllocationCounter::Record() noexcept {
    if (t_excludedDepth > 0) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}
void AllocationCounter::MarkInstalled() noexcept {
    g_installed.store(true, std::memory_order_relaxed);
}

}  // namespace engine
