#pragma once
// Counts the program's heap allocations, for the performance report and the benchmarks.
//
// The counting itself is a replacement of the global operator new in the library
// engine_alloc_counter (engine/app/alloc): only a program that links that library counts, so
// the tests and every other program keep the standard allocator. Without it Installed() is
// false and Count() stays 0.
#include <cstdint>

namespace engine {

class AllocationCounter {
public:
    // True when this program links the counting operator new.
    static bool Installed();
    // Allocations (every form of operator new, on any thread) since the program started.
    static int64_t Count();

    // Called by the counting operator new.
    static void Record() noexcept;

    // Allocations on this thread inside the scope are left out of Count(): for work that is not
    // the game's own, such as the autoplay bot standing in for a player's finger.
    class Excluded {
    public:
        Excluded() noexcept;
        ~Excluded();
        Excluded(const Excluded&) = delete;
        Excluded& operator=(const Excluded&) = delete;
    };
    static void MarkInstalled() noexcept;
};

}  // namespace engine
