#pragma once
// Counts heap allocations made by the program (include in exactly one .cpp per benchmark
// program): replaces the global operator new.
#include <atomic>
#include <cstdlib>
#include <new>

// GCC cannot see that the replaced new and delete below pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace benchalloc {
inline std::atomic<long long> g_allocations{0};
inline long long Count() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace benchalloc

void* operator new(std::size_t n) {
    benchalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    benchalloc::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
