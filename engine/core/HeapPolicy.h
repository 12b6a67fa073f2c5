#pragma once
// How the process's heap treats large blocks. Pictures, textures and decoded sounds of hundreds
// of kilobytes to megabytes are made on worker threads and freed on the main thread, or the other
// way round. glibc's default raises its mapping threshold to the largest block freed so far, after
// which such blocks come from the threads' heaps, whose freed pages stay with the process (a
// window run kept some 70 MB more that way). A fixed threshold keeps every large block in a
// mapping of its own, given back to the system when it is freed.

#include <cstddef>

namespace Engine {

class HeapPolicy {
public:
    // Blocks of at least this many bytes get their own mapping.
    static constexpr size_t kLargeBlockBytes = 256 * 1024;
    // Applies the policy once per process (later calls do nothing); the first world's resources
    // call it before anything large is loaded. Nothing where the heap is not glibc's.
    static void KeepLargeBlocksMapped();
};

}  // namespace Engine
