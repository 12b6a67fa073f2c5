#pragma once
// The command line of pomko.

#include <cstdint>
#include <string>

// The scene the game starts with, unless --scene names another.
inline constexpr const char* kFirstSceneName = "FirstScene";

struct AppOptions {
    std::string dataDir;    // persistent data folder
    std::string assetsDir;  // where the assets are
    std::string firstScene = kFirstSceneName;
    uint64_t seed = 5489u;
    bool headless = false;   // no window, the test clock
    bool audio = false;      // open the audio device even when headless
    bool fast = false;       // headless frames as fast as possible, not held to real time
    double seconds = 0;      // 0: until the game quits (headless: at most an hour, or the script's end)
    std::string script;      // play script to perform
    std::string record;      // where to write what the person did, as a play script (window only)
    std::string screenshot;  // PNG written at the end of the run
    std::string frameLog;    // one JSON line per start-up step and frame (timings), or ""
    int width = 1920;        // window or offscreen size, pixels
    int height = 1080;
};

// Fills `options` from the command line; false with a message in `error` on a bad option.
bool ParseAppOptions(int argc, char** argv, AppOptions& options, std::string& error);
std::string AppUsage();
// $XDG_DATA_HOME/pomko, or ~/.local/share/pomko.
std::string DefaultDataDir();
