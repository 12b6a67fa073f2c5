/*
 * Decides whether a line is dropped, queued or appended to the file. One mutex guards the path,
 * both switches, the queue and the counter, and it stays locked during file writes.
 */
#include "AnalyticsRecorder.h"

#include <fstream>

namespace Services {

void AnalyticsRecorder::Reset(std::filesystem::path file_) {
    std::lock_guard lock(mutex);
    file = std::move(file_);
    collectionEnabled = true;
    reachable = true;
    queue.clear();
    dropped = 0;
}

// Lines already queued are kept when collection is switched off and are still written once the
// network is back.
void AnalyticsRecorder::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex);
    collectionEnabled = enabled;
}

AnalyticsRecorder::Outcome AnalyticsRecorder::Record(std::string line) {
    std::lock_guard lock(mutex);
    // Checked before reachability: with collection off and the network down, a line is dropped and
    // counted, not queued.
    if (!collectionEnabled) {
        ++dropped;
        return Outcome::DroppedDisabled;
    }
    if (!reachable) {
        queue.push_back(std::move(line));
        return Outcome::Queued;
    }
    return Append(line) ? Outcome::Written : Outcome::WriteFailed;
}

AnalyticsRecorder::Flush AnalyticsRecorder::SetReachable(bool reachable_) {
    std::lock_guard lock(mutex);
    reachable = reachable_;
    Flush flush;
    while (reachable && !queue.empty()) {
        // A line that fails is removed as well, so the loop ends even when the file cannot be
        // written; it counts in `failed`, not in `dropped`.
        ++(Append(queue.front()) ? flush.written : flush.failed);
        queue.pop_front();
    }
    return flush;
}

bool AnalyticsRecorder::IsReachable() const {
    std::lock_guard lock(mutex);
    return reachable;
}

void AnalyticsRecorder::CountDropped() {
    std::lock_guard lock(mutex);
    ++dropped;
}

std::size_t AnalyticsRecorder::DroppedCount() const {
    std::lock_guard lock(mutex);
    return dropped;
}

std::size_t AnalyticsRecorder::QueuedCount() const {
    std::lock_guard lock(mutex);
    return queue.size();
}

// The caller must hold the mutex.
bool AnalyticsRecorder::Append(const std::string& line) {
    if (file.empty()) return true;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushed before the state is tested, because a write error may only appear once the buffer
    // goes out.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace Services
