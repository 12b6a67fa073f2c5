/*
 * Sends each log line to standard error, the file and the sinks in turn, all under one mutex, so
 * lines from different threads do not mix and every output sees the same order. LogCapture is
 * built on this as a sink that stores lines in a state of its own with a second mutex.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace Engine {

namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    size_t fileBytes = 0;
    size_t fileCap = Log::kDefaultFileCapBytes;
    bool echo = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
    // Built on first use, so logging also works while other static objects are being constructed.
    static LogState state;
    return state;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string Log::Excerpt(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // If byte 200 is the second byte of a two-byte character, the cut moves to 199 and drops that
    // character whole.
    size_t cut = maxBytes;
    // Back up to the start of a UTF-8 character so the excerpt stays valid text.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

void Log::Write(LogLevel level, const std::string& message) {
    auto& s = State();
    // Held while the sinks run too: the mutex is not recursive, so a sink must not log or add or
    // remove sinks.
    std::lock_guard lock(s.mutex);
    bool longLine = message.size() > kMaxFileLineBytes;
    std::string cutText = longLine ? Excerpt(message, kMaxFileLineBytes) : std::string();
    const std::string& shown = longLine ? cutText : message;
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), shown.c_str());
    if (s.file) {
        // The 4 counts the brackets, the space and the newline: "[info] hi" takes 2 + 4 + 4 = 10
        // bytes.
        size_t lineBytes = shown.size() + std::char_traits<char>::length(LevelName(level)) + 4;
        if (s.fileBytes + lineBytes <= s.fileCap) {
            std::fprintf(s.file, "[%s] %s\n", LevelName(level), shown.c_str());
            s.fileBytes += lineBytes;
        } else {
            std::fprintf(s.file,
                         "[warning] The log file is full (%zu bytes); later lines of this run go to "
                         "standard error only\n",
                         s.fileCap);
            std::fclose(s.file);
            // With no file set, later calls skip this branch until SetFile opens one again.
            s.file = nullptr;
        }
        // Flushed per line so the last lines before a crash reach the file.
        if (s.file) std::fflush(s.file);
    }
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

void Log::SetFile(const std::string& path, size_t capBytes) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.fileBytes = 0;
    s.fileCap = capBytes;
    if (path.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path current(path);
    if (fs::is_regular_file(current, ec)) {
        fs::path before = current;
        before.replace_extension(".1" + current.extension().string());
        // A failed rename is only noted in `ec`; the open below then empties the old file.
        fs::rename(current, before, ec);
    }
    s.file = std::fopen(path.c_str(), "w");
}

void Log::SetEchoToStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, so removing one twice cannot hit a newer sink.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : state(std::make_shared<State>()) {
    // The sink holds the shared state rather than `this`, so its lines and mutex live as long as
    // either side needs them.
    auto st = state;
    sinkId = Log::AddSink([st](LogLevel level, const std::string& text) {
        std::lock_guard lock(st->mutex);
        st->lines.push_back({level, text});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(state->mutex);
    return state->lines;
}

// The empty default needle is found in every text, so Count(level) gives all lines of that level.
int LogCapture::Count(LogLevel level, const std::string& needle) const {
    std::lock_guard lock(state->mutex);
    int n = 0;
    for (auto& l : state->lines)
        if (l.level == level && l.text.find(needle) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(const std::string& needle) const {
    std::lock_guard lock(state->mutex);
    for (auto& l : state->lines)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(state->mutex);
    state->lines.clear();
}

}  // namespace Engine
