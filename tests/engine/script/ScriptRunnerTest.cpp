/*
 * Covers scripted play from the text of a line to its effect on the scene. Targets are parsed from
 * JSON and then resolved against a live world; scripts are added to a ScriptRunner, which checks
 * them at once and then plays them frame by frame through Step or RunToEnd. Errors fall into two
 * groups: a malformed line is refused when added, while a missing object is only noticed when its
 * line is reached. Many tests also check FramesRun, because the frames an action takes are part of
 * its contract.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ScriptTestSupport.h"
#include "engine/script/ObjectBounds.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/ScriptTarget.h"

using namespace Engine;
using ScriptTest::MakeWorld;
using ScriptTest::ScriptTestKnob;

namespace {

struct TargetCase {
    const char* target;
    Vec2 screen;  // on a 1920 x 1080 screen
};

class ScriptTargetResolves : public ::testing::TestWithParam<TargetCase> {};

// PlayBtn's centre is at canvas (-100, 50), BackBtn's at (-520, 320), the world object Thing at
// world (1.5, -2), i.e. canvas (150, -200). In draw order Thing (outside the canvas) comes first,
// then the canvas's PlayBtn and BackBtn (HiddenBtn is inactive).
TEST_P(ScriptTargetResolves, ToTheScreenCentreOfItsObject) {
    auto world = MakeWorld();
    ScriptTarget target;
    std::string error;
    ASSERT_TRUE(ScriptTarget::Parse(nlohmann::json::parse(GetParam().target), target, error)) << error;
    Vec2 screen;
    ASSERT_TRUE(target.Resolve(*world, screen, error)) << error;
    EXPECT_NEAR(screen.x, GetParam().screen.x, 0.01f);
    EXPECT_NEAR(screen.y, GetParam().screen.y, 0.01f);
}

// Screen y points down, so canvas (300, -200) becomes (960 + 300, 540 + 200) = (1260, 740). A type
// target without an index means the first in draw order, which is Thing. With a component field,
// the index picks an entry of the reference list instead of a place in draw order.
INSTANTIATE_TEST_SUITE_P(
    ScriptTargets, ScriptTargetResolves,
    ::testing::Values(TargetCase{"[300, -200]", {1260, 740}},
                      TargetCase{R"({"path": "Canvas/Panel/PlayBtn"})", {860, 490}},
                      TargetCase{R"({"type": "ScriptTestKnob"})", {1110, 740}},
                      TargetCase{R"({"type": "ScriptTestKnob", "index": 1})", {860, 490}},
                      TargetCase{R"({"type": "ScriptTestKnob", "index": 2})", {440, 220}},
                      TargetCase{R"({"component": "ScriptTestPanel", "field": "playBtn"})", {860, 490}},
                      TargetCase{R"({"component": "ScriptTestPanel", "field": "buttons", "index": 2})", {440, 220}}));

TEST(ScriptTarget, FollowsTheScreenSize) {
    auto world = MakeWorld();
    world->App().screenWidth = 960;
    world->App().screenHeight = 540;
    ScriptTarget target;
    std::string error;
    ASSERT_TRUE(ScriptTarget::Parse(nlohmann::json::parse(R"({"path": "Canvas/Panel/PlayBtn"})"), target, error));
    Vec2 screen;
    ASSERT_TRUE(target.Resolve(*world, screen, error));
    // At half the size a canvas unit is half a pixel, so canvas (-100, 50) gives 480 - 50 = 430
    // and 270 - 25 = 245.
    EXPECT_NEAR(screen.x, 430, 0.01f);
    EXPECT_NEAR(screen.y, 245, 0.01f);
}

TEST(ScriptTarget, MissingObjectsAreNamed) {
    auto world = MakeWorld();
    // Each target is well formed, so Parse accepts it and only Resolve can fail. Knob number 3
    // does not exist because indices start at 0 and the inactive HiddenBtn is not counted, which
    // leaves 0 to 2.
    for (auto [text, message] :
         {std::pair{R"({"path": "Canvas/Nope"})", "no object at path \"Canvas/Nope\""},
          std::pair{R"({"type": "ScriptTestKnob", "index": 3})", "no active ScriptTestKnob number 3"},
          std::pair{R"({"component": "ScriptTestPanel", "field": "nope"})", "no field \"nope\""}}) {
        ScriptTarget target;
        std::string error;
        ASSERT_TRUE(ScriptTarget::Parse(nlohmann::json::parse(text), target, error)) << text;
        Vec2 screen;
        EXPECT_FALSE(target.Resolve(*world, screen, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

struct BadLine {
    const char* script;
    // A part of the message that must appear, including the script's name and line number.
    const char* error;
};

class ScriptRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptRefuses, ALineItCannotUnderstand) {
    auto world = MakeWorld();
    ScriptRunner runner(*world);
    EXPECT_FALSE(runner.AddText(GetParam().script));
    EXPECT_TRUE(runner.Failed());
    EXPECT_NE(runner.Error().find(GetParam().error), std::string::npos) << runner.Error();
    // A refused script plays nothing, not even the valid wait that stands before the bad line in
    // the first case. The world's frame count must stay at 0.
    EXPECT_FALSE(runner.Step());
    EXPECT_EQ(world->GetTime().frameCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptLines, ScriptRefuses,
    ::testing::Values(BadLine{"{\"wait\": 1}\n{\"jump\": 2}", "script:2: unknown action \"jump\" in {\"jump\": 2}"},
                      BadLine{"# a comment\n\n{\"tap\": [1]}", "script:3: a canvas point is written [x, y]"},
                      BadLine{"{\"wait\": -1}", "script:1: \"wait\" must be a number of seconds"},
                      BadLine{"tap 3 4", "script:1: not a JSON object"},
                      BadLine{"{\"tap\": [0, 0], \"wait\": 1}", "script:1: a line holds exactly one action"},
                      BadLine{"{\"drag\": {\"from\": [0, 0]}}", "script:1: \"drag\" needs"},
                      BadLine{"{\"tap\": {\"path\": \"A\", \"x\": 1}}", "script:1: unknown key \"x\""},
                      BadLine{"{\"quit\": false}", "script:1: \"quit\" is written"},
                      // Past the frame counter's range: refused rather than wrapped into 0 or 1 frames.
                      BadLine{"{\"wait\": 1e300}", "script:1: \"wait\" must be a number of seconds from 0 to 86400"},
                      BadLine{"{\"drag\": {\"from\": [0, 0], \"to\": [1, 1], \"duration\": 4e9}}",
                              "script:1: \"duration\" must be a number of seconds from 0 to 86400"}));

TEST(ScriptRunner, AHugeRefusedLineIsQuotedOnlyInPart) {
    auto world = MakeWorld();
    ScriptRunner runner(*world);
    std::string line = "{\"jump\": \"" + std::string(20'000'000, 'x') + "\"}";
    EXPECT_FALSE(runner.AddText(line));
    // The message keeps the start of the line and its full length in bytes, but must not carry the
    // 20 million characters along.
    EXPECT_LT(runner.Error().size(), 400u);
    EXPECT_NE(runner.Error().find("script:1: unknown action \"jump\" in {\"jump\": \"xxx"), std::string::npos);
    EXPECT_NE(runner.Error().find("(" + std::to_string(line.size()) + " bytes)"), std::string::npos);
}

TEST(ScriptRunner, TargetMissingWhenReachedFailsTheRunAtItsLine) {
    auto world = MakeWorld();
    ScriptRunner runner(*world);
    ASSERT_TRUE(runner.AddText("{\"wait\": 0.05}\n{\"tap\": {\"path\": \"Canvas/Gone\"}}\n{\"wait\": 1}"));
    EXPECT_FALSE(runner.RunToEnd());
    EXPECT_NE(runner.Error().find("script:2: no object at path \"Canvas/Gone\""), std::string::npos) << runner.Error();
    // The 0.05 s wait takes 3 frames; the failing tap adds none, and the wait after it is never
    // reached.
    EXPECT_EQ(runner.FramesRun(), 3);
}

TEST(ScriptRunner, AnOptionalTargetThatIsMissingOrInactiveOnlyLeavesOutItsTouches) {
    auto world = MakeWorld();
    auto* knob = world->FindObject("Canvas/Panel/PlayBtn")->GetComponent<ScriptTestKnob>();
    ScriptRunner runner(*world);
    ASSERT_TRUE(runner.AddText(R"({"tap": {"path": "Canvas/Gone", "optional": true}}
{"tap": {"path": "Canvas/Panel/HiddenBtn", "optional": true}}
{"drag": {"from": {"type": "ScriptTestKnob", "index": 9, "optional": true}, "to": [0, 0]}}
{"tap": {"path": "Canvas/Panel/PlayBtn", "optional": true}})"));
    EXPECT_TRUE(runner.RunToEnd()) << runner.Error();
    // A touch that is left out still takes its time, so timing does not depend on whether the
    // object is there. Each tap costs 2 frames, and the drag, with no duration given, costs 15
    // frames of movement plus one for the press and one for the release: 23 in all.
    EXPECT_EQ(runner.FramesRun(), 2 + 2 + (15 + 2) + 2);
    EXPECT_EQ(knob->downs, 1);
    EXPECT_EQ(knob->ups, 1);
    ScriptRunner strict(*world);
    // The number 1 is not accepted in place of true, and the line is refused as soon as it is
    // added.
    EXPECT_FALSE(strict.AddLine(R"({"tap": {"path": "Canvas/Gone", "optional": 1}})"));
    EXPECT_NE(strict.Error().find("\"optional\" is true or false"), std::string::npos) << strict.Error();
}

TEST(ScriptRunner, WaitForRunsFramesUntilItsObjectIsActiveOrFailsAtItsTimeout) {
    auto world = MakeWorld();
    GameObject* hidden = world->FindObject("Canvas/Panel/HiddenBtn");
    ScriptRunner runner(*world);
    ASSERT_TRUE(runner.AddText(R"({"waitFor": {"target": {"path": "Canvas/Panel/PlayBtn"}}}
{"waitFor": {"target": {"path": "Canvas/Panel/HiddenBtn"}, "timeout": 1}}
{"tap": {"path": "Canvas/Panel/HiddenBtn"}}
{"waitFor": {"target": {"type": "ScriptTestKnob", "index": 7}, "timeout": 0.5}})"));
    // PlayBtn is active already, so the first line passes within the same step and all five frames
    // are spent waiting for HiddenBtn, well inside its timeout of 1 s.
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(runner.Step());
    EXPECT_EQ(runner.FramesRun(), 5);  // the first line took no frame
    hidden->SetActive(true);
    EXPECT_FALSE(runner.RunToEnd());
    EXPECT_EQ(hidden->GetComponent<ScriptTestKnob>()->ups, 1);
    // After the 5 frames of waiting come 2 for the tap on the button that has now appeared, then
    // 30 for the 0.5 s timeout of the last line.
    EXPECT_EQ(runner.FramesRun(), 5 + 2 + 30);
    EXPECT_NE(runner.Error().find("script:4: the target did not appear within 0.5 s"), std::string::npos)
        << runner.Error();
    ScriptRunner refused(*world);
    // A canvas point is always there, so waiting for one has no meaning and is refused.
    EXPECT_FALSE(refused.AddLine(R"({"waitFor": {"target": [0, 0]}})"));
    EXPECT_NE(refused.Error().find("waits for an object"), std::string::npos) << refused.Error();
}

TEST(ScriptRunner, TapPressesAndReleasesOverTwoFrames) {
    auto world = MakeWorld();
    auto* knob = world->FindObject("Canvas/Panel/PlayBtn")->GetComponent<ScriptTestKnob>();
    ScriptRunner runner(*world);
    ASSERT_TRUE(runner.AddLine(R"({"tap": {"path": "Canvas/Panel/PlayBtn"}})"));
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(knob->downs, 1);
    // Press and release need separate frames so that game code polling once a frame sees both.
    EXPECT_EQ(knob->ups, 0);
    ASSERT_TRUE(runner.Step());
    EXPECT_EQ(knob->ups, 1);
    // Step returns false at the end of a script as well as after a failure; Done tells that the
    // end was reached.
    EXPECT_FALSE(runner.Step());
    EXPECT_TRUE(runner.Done());
}

TEST(ScriptRunner, DragMovesThePointerEveryFrameToItsEnd) {
    auto world = MakeWorld();
    GameObject* button = world->FindObject("Canvas/Panel/PlayBtn");
    ScriptRunner runner(*world);
    ASSERT_TRUE(runner.AddLine(R"({"drag": {"from": {"path": "Canvas/Panel/PlayBtn"}, "to": [300, -200],
                                            "via": [[0, 400]], "duration": 0.5}})"));
    // One frame for the press and 15 of the 30 moves bring the pointer to the via point. Both legs
    // get the same time although the second is longer, so halfway in time is exactly (0, 400).
    for (int frame = 0; frame < 16; ++frame) ASSERT_TRUE(runner.Step());
    Vec2 halfway = ObjectBounds::Canvas(*button).Center();
    EXPECT_NEAR(halfway.x, 0, 0.5f);
    EXPECT_NEAR(halfway.y, 400, 0.5f);
    EXPECT_TRUE(runner.RunToEnd());
    // The 0.5 s of movement is 30 frames, with one more each for press and release.
    EXPECT_EQ(runner.FramesRun(), 32);
    Vec2 end = ObjectBounds::Canvas(*button).Center();
    EXPECT_NEAR(end.x, 300, 0.5f);
    EXPECT_NEAR(end.y, -200, 0.5f);
    EXPECT_EQ(button->GetComponent<ScriptTestKnob>()->ups, 1);
}

TEST(ScriptRunner, QuitEndsTheRunBeforeTheLinesAfterIt) {
    auto world = MakeWorld();
    ScriptRunner runner(*world);
    ASSERT_TRUE(runner.AddText("{\"wait\": 0.1}\n{\"quit\": true}\n{\"wait\": 10}"));
    // Quitting counts as success, not as a failed run. The request shows on the runner and on the
    // app, and the 10 s wait is dropped: only the 6 frames of the first 0.1 s are run.
    EXPECT_TRUE(runner.RunToEnd());
    EXPECT_TRUE(runner.QuitRequested());
    EXPECT_TRUE(world->App().QuitRequested());
    EXPECT_EQ(runner.FramesRun(), 6);
}

// Runs one script in two fresh worlds with the same seed and compares the dumps as text, so any
// value that varied between runs would show up here.
TEST(ScriptRunner, SameScriptGivesTheSameDumpTwice) {
    std::string dir = ScriptTest::TempDir("dump");
    std::string script =
        "# press the play button, move it, tap the back button\n"
        "{\"tap\": {\"component\": \"ScriptTestPanel\", \"field\": \"playBtn\"}}\n"
        "{\"wait\": 0.25}\n"
        "{\"drag\": {\"from\": {\"path\": \"Canvas/Panel/PlayBtn\"}, \"to\": [123.4, -56.7], \"duration\": 0.3}}\n"
        "{\"tap\": {\"type\": \"ScriptTestKnob\", \"index\": 2}}\n"
        "{\"dump\": \"state.json\"}\n";
    std::string dumps[2];
    for (std::string& dump : dumps) {
        auto world = MakeWorld();
        ScriptRunner runner(*world);
        runner.SetOutputDir(dir);
        ASSERT_TRUE(runner.AddText(script));
        ASSERT_TRUE(runner.RunToEnd()) << runner.Error();
        // Both runs write to the same path, so the text has to be read before the second run
        // replaces it.
        dump = ScriptTest::ReadFile(dir + "/state.json");
    }
    ASSERT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
    auto state = nlohmann::json::parse(dumps[0]);
    // The path goes from the scene's first root object, Canvas, to its child Panel, whose children
    // are PlayBtn, HiddenBtn and BackBtn in that order.
    auto& panel = state["scenes"][0]["objects"][0]["children"][0];
    EXPECT_EQ(panel["path"], "Canvas/Panel");
    auto& play = panel["children"][0];
    // The tap and the start of the drag each press the button once.
    EXPECT_EQ(play["components"][0]["fields"]["downs"], 2);
    // The rectangle is its lowest x and y, then its size. The drag leaves the centre at (123.4,
    // -56.7), and taking off half of 200 x 100 gives (23.4, -106.7). The comparison is exact, so
    // stray float digits in the dump would fail it.
    EXPECT_EQ(play["canvasRect"], nlohmann::json::parse("[23.4, -106.7, 200, 100]"));
    EXPECT_EQ(panel["children"][2]["components"][0]["fields"]["ups"], 1);
    // A reference to an object is dumped as that object's path.
    EXPECT_EQ(panel["components"][0]["fields"]["playBtn"], "Canvas/Panel/PlayBtn");
    EXPECT_EQ(panel["children"][1]["activeInHierarchy"], false);
}

}  // namespace
