#pragma once
// Shared pieces of the UI tests: a world with a root canvas on a 1920 x 1080 screen (so canvas
// units are screen pixels, origin at the centre, y up), boxes with raycast-target images, a
// component that records every pointer event it gets, and synthetic pointer input through
// Input::Push and world frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

namespace UiTest {

// Appends "<object>.<Event>" to the log given to it, for every pointer event kind.
class EventRecorder : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerClickHandler,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(Engine::PointerEventData&) override { Record("Down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Record("Up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Record("Click"); }
    void OnBeginDrag(Engine::PointerEventData&) override { Record("BeginDrag"); }
    void OnDrag(Engine::PointerEventData&) override { Record("Drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { Record("EndDrag"); }

private:
    void Record(const char* what) {
        if (log) log->push_back(GetGameObject()->Name() + "." + what);
    }
};

class UiWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { world.reset(); }

    // A UI object under `parent` (the canvas when null) centred at `center` in its parent's
    // units, of `size`, with a raycast-target image.
    Engine::GameObject* Box(const std::string& name, Engine::Vec2 center, Engine::Vec2 size,
                            Engine::GameObject* parent = nullptr);
    EventRecorder* Record(Engine::GameObject* go);

    // Screen pixels of a canvas point (1920 x 1080 screen).
    static Engine::Vec2 Screen(Engine::Vec2 canvas) { return {960 + canvas.x, 540 - canvas.y}; }
    void Push(int pointer, Engine::PointerPhase phase, Engine::Vec2 canvas);
    void Down(Engine::Vec2 canvas, int pointer = 0) { Push(pointer, Engine::PointerPhase::Down, canvas); }
    void MoveTo(Engine::Vec2 canvas, int pointer = 0) { Push(pointer, Engine::PointerPhase::Move, canvas); }
    void Up(Engine::Vec2 canvas, int pointer = 0) { Push(pointer, Engine::PointerPhase::Up, canvas); }
    void Frame() { world->Frame(1.0 / 60.0); }
    // Down, frame, up, frame.
    void Tap(Engine::Vec2 canvas);
    std::string HitName(Engine::Vec2 canvas);

    std::unique_ptr<Engine::World> world;
    Engine::GameObject* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace UiTest
