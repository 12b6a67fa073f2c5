/*
 * Records a simulated person's pointer input to a file, replays that file in a second fresh world
 * and compares the two outcomes. PlayAsAPerson pushes raw pointer events and lets the recorder
 * observe each frame; Read then takes the knob counters and the play button's place from either
 * world. The replay must match in state and also in its number of frames.
 */
#include <gtest/gtest.h>

#include "ScriptTestSupport.h"
#include "engine/input/Input.h"
#include "engine/script/ObjectBounds.h"
#include "engine/script/ScriptRecorder.h"
#include "engine/script/ScriptRunner.h"

using namespace Engine;
using ScriptTest::MakeWorld;
using ScriptTest::ScriptTestKnob;

namespace {

struct Knobs {
    int playDowns, playUps, backDowns, backUps;
    Vec2 playCentre;
};

Knobs Read(World& world) {
    GameObject* play = world.FindObject("Canvas/Panel/PlayBtn");
    auto* back = world.FindObject("Canvas/Panel/BackBtn")->GetComponent<ScriptTestKnob>();
    auto* knob = play->GetComponent<ScriptTestKnob>();
    return {knob->downs, knob->ups, back->downs, back->ups, ObjectBounds::Canvas(*play).Center()};
}

// A person on a 60 Hz window: taps the play button, drags it to canvas (300, -200) over half a
// second, then holds the back button for half a second.
void PlayAsAPerson(World& world, ScriptRecorder& recorder) {
    // Positions here are pixels on a 1920 x 1080 screen with y pointing down. Canvas (300, -200)
    // is therefore (960 + 300, 540 + 200) = (1260, 740).
    Input& input = world.System<Input>();
    for (int frame = 0; frame < 130; ++frame) {
        auto push = [&](PointerPhase phase, Vec2 p) { input.Push({0, phase, p}); };
        if (frame == 10 || frame == 12) push(frame == 10 ? PointerPhase::Down : PointerPhase::Up, {860, 490});
        if (frame == 30) push(PointerPhase::Down, {860, 490});
        // Thirty moves, frames 31 to 60, make the half second; the last has a fraction of 1 and
        // lands exactly on the end point.
        if (frame > 30 && frame <= 60)
            push(PointerPhase::Move, Vec2::Lerp({860, 490}, {1260, 740}, (frame - 30) / 30.0f));
        if (frame == 61) push(PointerPhase::Up, {1260, 740});
        if (frame == 90 || frame == 120) push(frame == 90 ? PointerPhase::Down : PointerPhase::Up, {440, 220});
        world.Frame(1.0 / 60.0);
        // Observe follows the frame, once that frame's input has been taken in.
        recorder.Observe();
    }
    recorder.Close();
}

TEST(ScriptRecorder, ReplayOfARecordingEndsInTheSameState) {
    std::string file = ScriptTest::TempDir("record") + "/session.jsonl";
    auto person = MakeWorld();
    ScriptRecorder recorder(*person);
    std::string error;
    ASSERT_TRUE(recorder.Open(file, error)) << error;
    PlayAsAPerson(*person, recorder);
    Knobs played = Read(*person);
    // One press comes from the tap at frame 10, the other from the start of the drag at frame 30.
    ASSERT_EQ(played.playDowns, 2);

    std::string text = ScriptTest::ReadFile(file);
    // The short touch should become a tap, the moving one a drag with its path, and the long hold
    // a separate press and release with waits between.
    for (const char* action : {"{\"tap\"", "\"duration\": 0.5,", "\"via\"", "{\"press\"", "{\"release\"", "{\"wait\""})
        EXPECT_NE(text.find(action), std::string::npos) << action << " missing from\n" << text;

    auto replay = MakeWorld();
    ScriptRunner runner(*replay);
    ASSERT_TRUE(runner.LoadFile(file)) << runner.Error();
    ASSERT_TRUE(runner.RunToEnd()) << runner.Error();
    // The person's loop ran 130 frames, so the idle ones after the last release at frame 120 must
    // be recorded too.
    EXPECT_EQ(runner.FramesRun(), 130);
    Knobs replayed = Read(*replay);
    EXPECT_EQ(replayed.playDowns, played.playDowns);
    EXPECT_EQ(replayed.playUps, played.playUps);
    EXPECT_EQ(replayed.backDowns, 1);
    EXPECT_EQ(replayed.backUps, 1);
    EXPECT_NEAR(replayed.playCentre.x, played.playCentre.x, 0.2f);
    EXPECT_NEAR(replayed.playCentre.y, played.playCentre.y, 0.2f);
}

}  // namespace
