/*
 * Turns the command line into an AppOptions in one pass from left to right. ParseAppOptions first
 * puts in the default folders, then lets each argument overwrite its field, so a repeated option
 * keeps its last value. Check runs at the end because its rules need the final values, in whatever
 * order the options came. The first bad argument stops the pass with a message in `error`, and the
 * fields read before it stay changed.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <utility>

std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset, so an empty XDG_DATA_HOME falls through to
    // HOME, and without either the folder goes under the system's temporary one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "pomko").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "pomko").string();
    return (fs::temp_directory_path() / "pomko").string();
}

std::string AppUsage() {
    return "usage: pomko [--data-dir DIR] [--seed N] [--headless] [--seconds S] [--assets DIR] [--scene NAME]\n"
           "             [--script FILE] [--record FILE] [--screenshot FILE.png] [--width W] [--height H] [--audio] "
           "[--fast]\n"
           "             [--frame-log FILE]";
}

namespace {

// std::stoi throws on text without a number or beyond int, which the caller's catch reports as a
// bad value. `used` rejects trailing text: "1920px" gives 1920 with 4 of 6 characters used. `out`
// changes only on success.
bool ParseSize(const std::string& v, int& out) {
    size_t used = 0;
    int n = std::stoi(v, &used);
    if (used != v.size() || n < 16 || n > 16384) return false;
    out = n;
    return true;
}

bool Check(const AppOptions& options, std::string& error) {
    if (!options.record.empty() && options.headless) error = "--record needs a window (no --headless)";
    else if (options.seconds < 0) error = "--seconds must be 0 or more";
    // The result is read from `error`, so it must be empty when ParseAppOptions is called.
    return error.empty();
}

}  // namespace

bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error) {
    const std::pair<const char*, std::string AppOptions::*> texts[] = {
        {"--data-dir", &AppOptions::dataDir},  {"--assets", &AppOptions::assetsDir},
        {"--scene", &AppOptions::firstScene},  {"--script", &AppOptions::script},
        {"--record", &AppOptions::record},     {"--screenshot", &AppOptions::screenshot},
        {"--frame-log", &AppOptions::frameLog}};
    options.dataDir = DefaultDataDir();
    options.assetsDir = POMKO_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless" || arg == "--audio" || arg == "--fast") {
            (arg == "--headless" ? options.headless : arg == "--audio" ? options.audio : options.fast) = true;
            continue;
        }
        auto text = std::find_if(std::begin(texts), std::end(texts), [&](auto& t) { return arg == t.first; });
        bool number = arg == "--seed" || arg == "--seconds" || arg == "--width" || arg == "--height";
        if (text == std::end(texts) && !number) {
            error = "unknown option " + arg;
            return false;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        // The increment steps over the value, so the loop doesn't read it as an option.
        std::string v = argv[++i];
        try {
            if (text != std::end(texts)) options.*(text->second) = v;
            else if (arg == "--seed") options.seed = std::stoull(v);
            else if (arg == "--seconds") options.seconds = std::stod(v);
            else if (!ParseSize(v, arg == "--width" ? options.width : options.height)) throw std::invalid_argument(v);
        } catch (const std::exception&) {
            error = "bad value for " + arg + ": " + v;
            return false;
        }
    }
    return Check(options, error);
}
