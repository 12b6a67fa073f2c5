#pragma once
// One-shot random draws from a list, on the running world's shared random generator.

#include <vector>

#include "engine/core/World.h"

namespace Brix::Common {

class RandomMaster {
public:
    // An entry at a uniformly drawn index in [0, count); the type's default value (0, null)
    // when the list is empty. Without a running world the first entry is returned.
    template <class T>
    static T RandomInList(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(RandomIndex(static_cast<int>(list.size())))];
    }

    // An index in [0, count) from the shared generator; 0 without a running world.
    static int RandomIndex(int count) {
        Engine::World* world = Engine::World::Current();
        return world ? world->GetRandom().Range(0, count) : 0;
    }
};

}  // namespace Brix::Common
