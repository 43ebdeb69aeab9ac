#pragma once
// Counts every allocation of the program it is built into, through replaced global operators new and
// delete. Include it from exactly one source file of a benchmark program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_Allocations{0};  // allocations made since the program started
}

void* operator new(std::size_t size) {
    ++g_Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
