#include "engine/core/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

// The store holds integers, floats and strings; anything else in the file came from elsewhere.
bool IsStorable(const nlohmann::json& value) { return value.is_string() || value.is_number(); }

std::string KeyList(const std::vector<std::string>& keys) {
    std::string list;
    for (const auto& key : keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
    return Log::Excerpt(list, 200);
}

// Temporary file, write, flush to disk, rename: the file at `path` is the old one or the new one,
// never a part of either. False when any step failed; the temporary file is then gone.
bool WriteAtomically(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    size_t written = 0;
    while (ok && written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) ok = false;
        else written += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok && fd >= 0) {
        std::error_code ec;
        fs::remove(tmp, ec);
    }
    return ok;
}

void LogFailedWrite(const std::string& path) {
    Log::Errorf("The preferences could not be written to {}; the previous file is kept", path);
}

}  // namespace

// The one thread that writes what Save() hands it. It holds at most one waiting store, the newest:
// an older one still waiting is dropped, since the newer holds everything it did.
class PlayerPrefs::Writer : public std::enable_shared_from_this<Writer> {
public:
    Writer(PlayerPrefs& owner, std::function<void(std::function<void()>)> post)
        : owner(owner), post(std::move(post)), thread([this] { Run(); }) {}
    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();  // writes what is still waiting first
    }

    void Hand(std::string path, std::string text) {
        {
            std::lock_guard lock(mutex);
            waiting = Job{std::move(path), std::move(text)};
        }
        wake.notify_all();
    }
    void WaitIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] { return !waiting && !busy; });
    }
    std::vector<std::string> TakeFailures() {
        std::lock_guard lock(mutex);
        return std::exchange(failed, {});
    }

    PlayerPrefs& owner;

private:
    struct Job {
        std::string path, text;
    };

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || waiting; });
            if (!waiting) return;
            Job job = std::move(*waiting);
            waiting.reset();
            busy = true;
            lock.unlock();
            if (!WriteAtomically(job.path, job.text)) ReportLater(job.path);
            lock.lock();
            busy = false;
            idle.notify_all();
        }
    }
    // Called while still busy, so that Flush() (which waits for idle) returns only after `post`.
    void ReportLater(const std::string& path) {
        {
            std::lock_guard lock(mutex);
            failed.push_back(path);
        }
        if (!post) return;
        post([self = weak_from_this()] {
            if (auto writer = self.lock()) writer->owner.ReportFailedWrites();
        });
    }

    std::function<void(std::function<void()>)> post;
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::optional<Job> waiting;
    std::vector<std::string> failed;  // paths whose write failed, not yet reported
    bool busy = false;
    bool stop = false;
    std::thread thread;  // last: starts once everything it uses is made
};

PlayerPrefs::PlayerPrefs() = default;

PlayerPrefs::~PlayerPrefs() {
    Flush();
    writer.reset();
}

void PlayerPrefs::WriteInBackground(std::function<void(std::function<void()>)> post) {
    if (!writer) writer = std::make_shared<Writer>(*this, std::move(post));
}

void PlayerPrefs::Flush() {
    if (!writer) return;
    writer->WaitIdle();
    ReportFailedWrites();
}

void PlayerPrefs::ReportFailedWrites() {
    if (!writer) return;
    for (const std::string& failedPath : writer->TakeFailures()) {
        LogFailedWrite(failedPath);
        dirty = true;
    }
}

void PlayerPrefs::Open(const std::string& filePath) {
    Flush();  // what was saved goes to the file it was saved for
    path = filePath;
    readOnly = false;
    Read(true);
}

void PlayerPrefs::OpenReadOnly(const std::string& filePath) {
    Flush();
    path = filePath;
    readOnly = true;
    Read(false);
}

std::string PlayerPrefs::SetAside(bool mayMoveFile) {
    if (!mayMoveFile) return path;
    // Keep the unreadable file for a person to look at.
    std::string aside = path + ".corrupt";
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = path + ".corrupt" + std::to_string(n);
    fs::rename(path, aside, ec);
    return ec ? path : aside;
}

void PlayerPrefs::Read(bool mayMoveFile) {
    values = nlohmann::json::object();
    dirty = false;
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return;
    if (!fs::is_regular_file(path, ec)) {
        Log::Errorf("The preference file {} is not a file; the store starts empty", path);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Errorf("The preference file {} could not be read; it was set aside as {} and the store starts empty", path,
                    SetAside(mayMoveFile));
        return;
    }
    // Entries of other kinds are dropped before anything else touches them: a deeply nested list
    // is cheap to parse but would overflow the stack of the writer at the next save.
    std::vector<std::string> dropped;
    for (auto it = parsed.begin(); it != parsed.end();) {
        if (IsStorable(*it)) {
            ++it;
        } else {
            dropped.push_back(it.key());
            it = parsed.erase(it);
        }
    }
    values = std::move(parsed);
    if (dropped.empty()) return;
    Log::Errorf(
        "The preference file {} held {} entries that are not integers, floats or strings ({}); the file "
        "was set aside as {} and the store keeps only its other entries",
        path, dropped.size(), KeyList(dropped), SetAside(mayMoveFile));
    dirty = true;
    if (mayMoveFile) Save();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    values[key] = value;
    dirty = true;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warningf("The preference \"{}\" was not set: {} cannot be stored", Log::Excerpt(key, 80), value);
        return;
    }
    values[key] = static_cast<double>(value);
    dirty = true;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    dirty = true;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v) : fallback;
    }
    if (!it->is_number_integer()) return fallback;
    auto v = it->get<int64_t>();
    bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(v) : fallback;
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) const {
    auto it = values.find(key);
    if (it == values.end() || !it->is_number_float()) return fallback;
    double v = it->get<double>();
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : fallback;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::string PlayerPrefs::GetJsonText(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? "" : it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool PlayerPrefs::HasKey(const std::string& key) const { return values.contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (values.erase(key) > 0) dirty = true;
}

void PlayerPrefs::DeleteAll() {
    values = nlohmann::json::object();
    dirty = true;
}

bool PlayerPrefs::Save() {
    if (path.empty() || readOnly) {
        dirty = false;
        return true;
    }
    // Compact, and a string that is not valid UTF-8 is written with replacement characters
    // rather than failing the whole save.
    std::string text = values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    dirty = false;
    if (writer) {
        writer->Hand(path, std::move(text));
        return true;
    }
    if (WriteAtomically(path, text)) return true;
    LogFailedWrite(path);
    dirty = true;
    return false;
}

}  // namespace Engine
