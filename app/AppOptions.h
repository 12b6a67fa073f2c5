#pragma once
// The command line of pomko.

#include <cstdint>
#include <string>

struct AppOptions {
    std::string dataDir;     // persistent data folder
    std::string assetsDir;   // where the assets are
    std::string firstScene = "FirstScene";
    uint64_t seed = 5489u;
    bool headless = false;
    double seconds = 0;      // 0: until the game quits
};

// Fills `options` from the command line; false with a message in `error` on a bad option.
bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error);
std::string AppUsage();
// $XDG_DATA_HOME/pomko, or ~/.local/share/pomko.
std::string DefaultDataDir();
