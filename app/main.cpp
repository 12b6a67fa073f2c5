// pomko: the game. Options (see AppUsage and the README):
//   --data-dir DIR   persistent data folder (default: the XDG data folder)
//   --seed N         seed of the shared random generator
//   --headless       no window; frames run on the test clock
//   --seconds S      run S seconds of frames, then exit
//   --scene NAME     the first scene (default FirstScene)
//   --script FILE    perform a play script; --record FILE writes one from what the person does
//   --screenshot F   write a PNG at the end; --width/--height the window or offscreen size
//   --audio          open the audio device in a headless run too
#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!ParseAppOptions(argc, argv, options, error)) {
        Engine::Log::Error(error);
        Engine::Log::Info(AppUsage());
        return 2;
    }
    GameApp app(std::move(options));
    return app.Run();
}
