/*
 * Checks how Input turns queued pointer events into touches, one world frame at a time. Push only
 * queues; the state read through GetTouch and the mouse button calls changes when the world runs a
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace Engine;

namespace {

// Down and Up are queued together, yet Up is held back a frame so that Began can be seen. The
// ended touch is still counted for one frame and then disappears. The same touch also answers as
// mouse button 0.
TEST(PointerInput, TapWithinOneFrameIsStillSeenAsABeganTouch) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.logToFile = false});
    Input& input = world.System<Input>();
    input.Push({0, PointerPhase::Down, {100, 100}});
    input.Push({0, PointerPhase::Up, {100, 100}});
    world.Frame(1.0 / 60);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    world.Frame(1.0 / 60);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    world.Frame(1.0 / 60);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST(PointerInput, MovesBecomeMovedWithTheirDelta) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.logToFile = false});
    Input& input = world.System<Input>();
    input.Push({1, PointerPhase::Down, {10, 10}});
    world.Frame(1.0 / 60);
    input.Push({1, PointerPhase::Move, {15, 12}});
    input.Push({1, PointerPhase::Move, {20, 14}});
    world.Frame(1.0 / 60);
    // Touches are read by position in the list, not by pointer id: pointer 1 is touch 0 here. Both
    // moves fall in one frame, so the delta spans them: (10, 10) to (20, 14) is (10, 4).
    Touch t = input.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, (Vec2{10, 4}));
    world.Frame(1.0 / 60);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

}  // namespace
