// pomko: the game. Options:
//   --data-dir DIR   persistent data folder (default: the XDG data folder)
//   --seed N         seed of the shared random generator
//   --headless       no window; frames run on the test clock
//   --seconds S      run S seconds of frames, then exit
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!ParseAppOptions(argc, argv, options, error)) {
        Engine::Log::Error(error);
        Engine::Log::Info(AppUsage());
        return 2;
    }
    Engine::WorldOptions worldOptions;
    worldOptions.assetsDir = options.assetsDir;
    worldOptions.dataDir = options.dataDir;
    worldOptions.seed = options.seed;
    Engine::World world(worldOptions);
    if (!world.LoadSceneNow(options.firstScene)) return 1;

    Engine::TestClock testClock;
    Engine::RealClock realClock;
    Engine::FrameClock& clock = options.headless ? static_cast<Engine::FrameClock&>(testClock) : realClock;
    double elapsed = 0;
    while (!world.App().QuitRequested()) {
        double dt = clock.NextFrameSeconds();
        world.Frame(dt);
        elapsed += dt;
        if (options.seconds > 0 && elapsed >= options.seconds - 1e-9) break;
        if (options.headless && options.seconds <= 0 && elapsed >= 3600) break;
    }
    return 0;
}
