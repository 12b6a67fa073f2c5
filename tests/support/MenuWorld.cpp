/*
 * Builds a seeded world with a canvas for each test and turns gestures into pointer samples. Tap
 * and Drag go through Push, which only queues a sample, and through Frames, which steps the world
 * so that each sample gets a frame of its own. SetUp has to run first, since all of these use the
 * world.
 */
#include "support/MenuWorld.h"

#include <unistd.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/ui/Canvas.h"

namespace MenuTest {

namespace fs = std::filesystem;

void MenuWorldTest::SetUp() {
    Engine::Log::SetEchoToStderr(false);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dataDir = fs::temp_directory_path() /
              ("pomko-menus-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    world = std::make_unique<Engine::World>(Engine::WorldOptions{
        .assetsDir = POMKO_ASSETS_DIR, .dataDir = dataDir.string(), .seed = 11, .logToFile = false});
    canvas = world->CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Engine::Canvas>();
}

void MenuWorldTest::TearDown() {
    world.reset();
    fs::remove_all(dataDir);
}

Engine::GameObject* MenuWorldTest::Spawn(const std::string& templateName, Engine::GameObject* parent) {
    Engine::GameObject* go = world->Instantiate(templateName, parent ? parent : canvas);
    // A missing template is recorded as a failure but does not stop the test, so the null still
    // reaches the caller.
    EXPECT_NE(go, nullptr) << "no template " << templateName;
    return go;
}

void MenuWorldTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0 / 60.0);
}

Engine::Vec2 MenuWorldTest::ScreenOf(const Engine::GameObject* go) const {
    return Engine::ScreenMapping::Of(*world).WorldToScreen(go->Position());
}

void MenuWorldTest::Push(Engine::PointerPhase phase, Engine::Vec2 screen) {
    world->System<Engine::Input>().Push({.pointerId = 0, .phase = phase, .position = screen});
}

void MenuWorldTest::Tap(Engine::Vec2 screen) {
    Push(Engine::PointerPhase::Down, screen);
    Frames(1);
    Push(Engine::PointerPhase::Up, screen);
    Frames(1);
}

void MenuWorldTest::Drag(Engine::Vec2 from, Engine::Vec2 to, int steps) {
    Push(Engine::PointerPhase::Down, from);
    Frames(1);
    Engine::Vec2 way = to - from;
    float length = std::sqrt(way.x * way.x + way.y * way.y);
    // From (100, 100) to (400, 500) the length is 500, so the start moves by 12/500 of the way to
    // (107.2, 109.6). Drags of 12 pixels or less keep their start, which also avoids dividing by a
    // zero length.
    if (length > kDragStart) from = from + way * (kDragStart / length);
    Push(Engine::PointerPhase::Move, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        // Runs from 1/steps to exactly 1, measured from the shifted start, so the last move lands
        // on the target before the release.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Push(Engine::PointerPhase::Move, from + (to - from) * t);
        Frames(1);
    }
    Push(Engine::PointerPhase::Up, to);
    Frames(1);
}

}  // namespace MenuTest
