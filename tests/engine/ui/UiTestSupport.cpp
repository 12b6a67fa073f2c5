/*
 * Builds the small world that the UI tests run in and turns canvas points into pointer input.
 * SetUp makes the world and root canvas that the other helpers rely on. Pushed events are handled
 * when a frame runs, which is why Tap runs one after each event.
 */
#include "UiTestSupport.h"

#include "engine/core/Log.h"

namespace UiTest {

using namespace Engine;

void UiWorldTest::SetUp() {
    Log::SetEchoToStderr(false);
    log.clear();
    // The fixed seed keeps random draws the same from run to run.
    world = std::make_unique<World>(WorldOptions{.assetsDir = "", .dataDir = "", .seed = 7, .logToFile = false});
    canvas = world->CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    world->System<EventSystem>();
}

GameObject* UiWorldTest::Box(const std::string& name, Vec2 center, Vec2 size, GameObject* parent) {
    GameObject* go = world->CreateObject(name, parent ? parent : canvas, true);
    go->SetSizeDelta(size);
    go->SetAnchoredPosition(center);
    go->AddComponent<Image>();
    return go;
}

EventRecorder* UiWorldTest::Record(GameObject* go) {
    auto* r = go->AddComponent<EventRecorder>();
    // Recorders share the fixture's log, so events of several objects keep their common order.
    r->log = &log;
    return r;
}

void UiWorldTest::Push(int pointer, PointerPhase phase, Vec2 canvasPoint) {
    world->System<Input>().Push({pointer, phase, Screen(canvasPoint)});
}

void UiWorldTest::Tap(Vec2 canvasPoint) {
    Down(canvasPoint);
    Frame();
    Up(canvasPoint);
    Frame();
}

std::string UiWorldTest::HitName(Vec2 canvasPoint) {
    GameObject* hit = world->System<EventSystem>().Raycast(Screen(canvasPoint));
    return hit ? hit->Name() : "";
}

}  // namespace UiTest
