/*
 * Plays one scripted gesture per case on a scene with real buttons and counts the clicks that
 * reach Canvas/Play. The listener is added before the script runs, and the gesture goes through
 * ScriptRunner and the world's frames rather than calling the button directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"

using namespace Engine;

namespace {

struct ButtonCase {
    const char* line;
    // Clicks expected on Canvas/Play alone, so a tap on Canvas/Back must leave it at 0.
    int playClicks;
};

class ScriptButton : public ::testing::TestWithParam<ButtonCase> {};

// Through the event system, as a player's finger would: a tap clicks the button under it, a drag
// that starts on it does not.
TEST_P(ScriptButton, ClicksOnlyWhenTapped) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .dataDir = "", .logToFile = false});
    ASSERT_TRUE(world.LoadSceneNow("ScriptButtonScene"));
    int clicks = 0;
    world.FindObject("Canvas/Play")->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    ScriptRunner runner(world);
    // The waits put 0.1 s of frames on either side, so the gesture meets a scene that has already
    // run, and a late click would still be counted.
    ASSERT_TRUE(runner.AddText(std::string("{\"wait\": 0.1}\n") + GetParam().line + "\n{\"wait\": 0.1}"));
    ASSERT_TRUE(runner.RunToEnd()) << runner.Error();
    EXPECT_EQ(clicks, GetParam().playClicks) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    ScriptButtons, ScriptButton,
    ::testing::Values(ButtonCase{R"({"tap": {"type": "Button", "index": 1}})", 1},
                      ButtonCase{R"({"tap": {"path": "Canvas/Back"}})", 0}, ButtonCase{R"({"tap": [400, -250]})", 1},
                      ButtonCase{R"({"drag": {"from": {"path": "Canvas/Play"}, "to": [0, 0]}})", 0}));

}  // namespace
