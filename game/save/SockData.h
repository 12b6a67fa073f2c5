#pragma once
// Unlock flags of the sock mode in the save record.

#include <vector>

struct SockData {
    // Entry i is true when item i of the mode's sticker step is unlocked.
    std::vector<bool> decorItems;

    bool operator==(const SockData&) const = default;
};
