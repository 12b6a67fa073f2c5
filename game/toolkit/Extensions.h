#pragma once
// A for-each over any sequence.

#include <utility>

namespace Brix::Common {

class Extensions {
public:
    // Calls `action` on each element of `sequence`, in its order. An exception from `action`
    // goes on to the caller.
    template <class Sequence, class Action>
    static void ForEach(Sequence&& sequence, Action&& action) {
        for (auto&& element : sequence) action(element);
    }
};

}  // namespace Brix::Common
