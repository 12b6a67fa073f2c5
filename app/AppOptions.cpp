#include "app/AppOptions.h"

#include <cstdlib>
#include <filesystem>

std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "pomko").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "pomko").string();
    return (fs::temp_directory_path() / "pomko").string();
}

std::string AppUsage() {
    return "usage: pomko [--data-dir DIR] [--seed N] [--headless] [--seconds S] [--assets DIR] [--scene NAME]";
}

bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error) {
    options.dataDir = DefaultDataDir();
    options.assetsDir = POMKO_ASSETS_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try {
            if (arg == "--data-dir") {
                if (!value(options.dataDir)) return false;
            } else if (arg == "--assets") {
                if (!value(options.assetsDir)) return false;
            } else if (arg == "--scene") {
                if (!value(options.firstScene)) return false;
            } else if (arg == "--seed") {
                if (!value(v)) return false;
                options.seed = std::stoull(v);
            } else if (arg == "--seconds") {
                if (!value(v)) return false;
                options.seconds = std::stod(v);
            } else if (arg == "--headless") {
                options.headless = true;
            } else {
                error = "unknown option " + arg;
                return false;
            }
        } catch (const std::exception&) {
            error = "bad value for " + arg + ": " + v;
            return false;
        }
    }
    return true;
}
