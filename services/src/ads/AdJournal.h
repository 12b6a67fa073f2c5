#pragma once
// "ads.jsonl": one JSON object a line for every call into the ad SDK and every report out of it,
// in the order they happen. Bounded: once the file passes its limit it becomes "ads.1.jsonl"
// (replacing the one before) and a new file starts. Thread-safe.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace Services::Ads {

class AdJournal {
public:
    static constexpr const char* kFileName = "ads.jsonl";
    static constexpr const char* kPreviousFileName = "ads.1.jsonl";

    // Writes to `folder`/ads.jsonl from now on, appending to what is there (empty folder: lines are
    // dropped).
    void Reset(const std::filesystem::path& folder);
    void SetLimit(std::uint64_t bytes);

    // Appends `line` (written whole, with its keys in the order given). False when it could not
    // be written.
    bool Write(const nlohmann::ordered_json& line);

private:
    void Open();

    std::mutex mutex;
    std::filesystem::path file;
    std::filesystem::path previous;
    std::ofstream out;
    std::uint64_t size = 0;
    std::uint64_t limit = 4u << 20;
};

}  // namespace Services::Ads
