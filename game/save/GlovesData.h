#pragma once
// Unlock flags of the gloves mode in the save record.

#include <vector>

struct GlovesData {
    // Entry i is true when item i of the mode's sticker step is unlocked.
    std::vector<bool> decorItems;

    bool operator==(const GlovesData&) const = default;
};
