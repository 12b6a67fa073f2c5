#include "engine/core/HeapPolicy.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {

void HeapPolicy::KeepLargeBlocksMapped() {
    static std::once_flag applied;
    std::call_once(applied, [] {
#if defined(__GLIBC__)
        // Setting the threshold at all also stops glibc from moving it.
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlockBytes));
#endif
    });
}

}  // namespace Engine
