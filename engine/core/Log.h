#pragma once
// The engine log: info, warning and error lines to standard error, to an optional file, and to
// any number of capturing sinks (tests). Safe to call from any thread.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, const std::string& message);
    static void Info(const std::string& message) { Write(LogLevel::Info, message); }
    static void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    static void Error(const std::string& message) { Write(LogLevel::Error, message); }
    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Writes every line to this file from now on (empty path: stop). A file already at `path` is
    // the previous run's: it is kept as "<name>.1<ext>" (log.txt -> log.1.txt, replacing the one
    // before), so the file holds this run and the run before stays. The file stops growing at
    // `capBytes` with one last line saying so; lines longer than kMaxFileLineBytes are cut in the
    // file and on standard error (capturing sinks get them whole).
    static void SetFile(const std::string& path, size_t capBytes = kDefaultFileCapBytes);
    static constexpr size_t kDefaultFileCapBytes = 4u << 20;
    static constexpr size_t kMaxFileLineBytes = 2000;
    // `text` when it is at most `maxBytes` long; otherwise its start (whole UTF-8 characters) and
    // "... (N bytes)". For outside input quoted in a log line.
    static std::string Excerpt(const std::string& text, size_t maxBytes = 200);
    // Standard error output can be silenced (tests keep their output readable).
    static void SetEchoToStderr(bool on);
    static const char* LevelName(LogLevel level);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every log line while it lives.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // Number of lines of that level that contain `needle`.
    int Count(LogLevel level, const std::string& needle = "") const;
    bool Contains(const std::string& needle) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> state;
    int sinkId;
};

}  // namespace Engine
