/*
 * Implements the knob that the script tests press and drag, along with helpers for the world and
 * files. The knob reads the first touch each frame: a touch that begins inside its bounds is held
 * until it ends, and moves shift the object meanwhile.
 */
#include "ScriptTestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/script/ObjectBounds.h"

namespace ScriptTest {

ENGINE_REGISTER_TYPE(ScriptTestKnob)
ENGINE_REGISTER_TYPE(ScriptTestPanel)

void ScriptTestKnob::Update() {
    Engine::World& world = GetWorld();
    Engine::Input& input = world.System<Engine::Input>();
    if (input.TouchCount() == 0) return;
    Engine::Touch touch = input.GetTouch(0);
    auto mapping = Engine::ScreenMapping::Of(world);
    Engine::GameObject& go = *GetGameObject();
    if (touch.phase == Engine::TouchPhase::Began &&
        Engine::ObjectBounds::Screen(go, mapping).Contains(touch.position)) {
        ++downs;
        held = true;
    }
    if (!held) return;
    if (touch.phase == Engine::TouchPhase::Moved) {
        // Touch deltas are pixels with y down, while the canvas has y up, hence the sign change.
        // At 960 x 540 a move of 10 pixels is 20 canvas units, or 0.2 world units for an object
        // without a rect transform.
        float unitsPerPixel = 1 / mapping.PixelsPerCanvasUnit();
        Engine::Vec2 delta{touch.deltaPosition.x * unitsPerPixel, -touch.deltaPosition.y * unitsPerPixel};
        if (go.GetRectTransform()) go.SetAnchoredPosition(go.AnchoredPosition() + delta);
        else go.SetPosition(go.Position() + Engine::Vec3(delta / 100));
    }
    // A release counts wherever the pointer is, provided the press began on this knob.
    if (touch.phase == Engine::TouchPhase::Ended) {
        ++ups;
        held = false;
    }
}

std::unique_ptr<Engine::World> MakeWorld() {
    Engine::Log::SetEchoToStderr(false);
    auto world = std::make_unique<Engine::World>(
        Engine::WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .seed = 7, .logToFile = false});
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is recorded
    // and the world is still returned.
    EXPECT_TRUE(world->LoadSceneNow("ScriptScene"));
    return world;
}

std::string TempDir(const std::string& name) {
    // The process id keeps test processes running side by side apart. Asking again for the same
    // name empties the directory.
    auto dir = std::filesystem::temp_directory_path() / ("pomko-script-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace ScriptTest
