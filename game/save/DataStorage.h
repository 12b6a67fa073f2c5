#pragma once
// The save record: which items are unlocked, per decoration mode and per step of the wreath
// puzzle. Stored as one compact JSON text with the keys unlockItems, hangMockData, sockData,
// glovesData, wreathData in that order:
//   {"unlockItems":[],"hangMockData":{"decorItems":[true,...]},"sockData":{"decorItems":[...]},
//    "glovesData":{"decorItems":[...]},"wreathData":{"items":[{"decorItems":[...]},...]}}

#include <optional>
#include <string>
#include <vector>

#include "game/save/GlovesData.h"
#include "game/save/HangMockData.h"
#include "game/save/SockData.h"
#include "game/save/WreathData.h"

struct DataStorage {
    // Kept as read and written back unchanged; nothing in the game reads or changes it.
    std::vector<bool> unlockItems;
    HangMockData hangMockData;
    SockData sockData;
    GlovesData glovesData;
    WreathData wreathData;

    bool operator==(const DataStorage&) const = default;

    // The stored form: compact JSON, keys in the order above.
    std::string ToJson() const;

    // Reads a stored text. Keys the record does not have are ignored, and a missing unlockItems
    // reads as empty. Nothing (and the reason in `error`) when the text is not JSON, or a mode
    // list is missing or holds something other than true/false flags.
    static std::optional<DataStorage> FromJson(const std::string& text, std::string* error = nullptr);
};
