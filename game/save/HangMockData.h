#pragma once
// Unlock flags of the hanging-ornament mode in the save record.

#include <vector>

struct HangMockData {
    // Entry i is true when item i of the mode's sticker step is unlocked.
    std::vector<bool> decorItems;

    bool operator==(const HangMockData&) const = default;
};
