#pragma once
// The analytics event file with its collection switch and offline queue. Lines are written in the
// order they are recorded; every member is thread-safe.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

namespace Services {

class AnalyticsRecorder {
public:
    enum class Outcome { Written, Queued, DroppedDisabled, WriteFailed };

    // Forgets all state and writes to `file` from now on (empty: lines are accepted but not kept).
    void Reset(std::filesystem::path file);

    void SetCollectionEnabled(bool enabled);

    // `line` is one JSON object without the line break.
    Outcome Record(std::string line);

    struct Flush {
        std::size_t written = 0;
        std::size_t failed = 0;
    };

    // Going back online writes the queue, oldest first.
    Flush SetReachable(bool reachable);
    bool IsReachable() const;

    void CountDropped();
    std::size_t DroppedCount() const;
    std::size_t QueuedCount() const;

private:
    bool Append(const std::string& line);

    mutable std::mutex mutex;
    std::filesystem::path file;
    bool collectionEnabled = true;
    bool reachable = true;
    std::deque<std::string> queue;
    std::size_t dropped = 0;
};

}  // namespace Services
