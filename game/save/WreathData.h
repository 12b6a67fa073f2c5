#pragma once
// Unlock flags of the wreath puzzle in the save record, one list per step (step 0 chooses the
// wreath, the later steps decorate it).

#include <vector>

struct WreathData {
    struct Owned {
        // Entry i is true when piece i of the step is unlocked.
        std::vector<bool> decorItems;

        bool operator==(const Owned&) const = default;
    };

    std::vector<Owned> items;

    bool operator==(const WreathData&) const = default;
};
