#pragma once
// Replaces the global allocator with a counting one, so that a benchmark can report heap
// allocations per frame. Include it in exactly one source of a benchmark executable.

#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchAllocations {
inline std::atomic<long> count{0};
inline long Count() { return count.load(std::memory_order_relaxed); }
}  // namespace BenchAllocations

// GCC cannot see that free() matches the replaced operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    BenchAllocations::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
