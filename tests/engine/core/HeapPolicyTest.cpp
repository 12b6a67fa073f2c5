#include "engine/core/HeapPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace Engine;

namespace {

// glibc's own heap only: a sanitizer's allocator keeps its own figures.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// A picture freed on the main thread after a worker made it must not teach the heap to keep the
// next large block in a thread's heap, where its pages would outlive it.
TEST(HeapPolicy, ALargeBlockKeepsItsOwnMappingAfterALargerOneIsFreed) {
    HeapPolicy::KeepLargeBlocksMapped();
    void* picture = nullptr;
    std::thread([&] { picture = std::malloc(8u << 20); }).join();
    ASSERT_NE(picture, nullptr);
    std::free(picture);
    size_t mappedBefore = mallinfo2().hblkhd;
    void* next = std::malloc(2 * HeapPolicy::kLargeBlockBytes);
    ASSERT_NE(next, nullptr);
    EXPECT_GE(mallinfo2().hblkhd, mappedBefore + 2 * HeapPolicy::kLargeBlockBytes);
    std::free(next);
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore) << "given back when freed";
}
#endif

}  // namespace
