#pragma once
// Counts the program's heap allocations: include in exactly one file of a benchmark program, which then
// reads bench::Allocations() before and after the code it measures.

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> g_Allocations{0};
/// Allocations made through operator new so far.
inline long long Allocations() {
    return g_Allocations.load();
}
}  // namespace bench

void* operator new(std::size_t size) {
    ++bench::g_Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
