#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace Engine {

namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool echo = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};
LogState& State() {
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

void Log::Write(LogLevel level, const std::string& message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), message.c_str());
    if (s.file) {
        std::fprintf(s.file, "[%s] %s\n", LevelName(level), message.c_str());
        std::fflush(s.file);
    }
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

void Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetEchoToStderr(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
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
