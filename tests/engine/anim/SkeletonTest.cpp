/*
 * Checks that skeleton files load into the right data and that animations pose a skeleton with the
 * expected numbers. The fixture loads one small skeleton; tests then advance an AnimationState,
 * apply it to the Skeleton and read local bone values or, after a world transform update, world
 * positions. The expected figures depend on the keys in the Tiny asset, so an edit to that asset
 * can break them. The loading tests count captured log lines as well as results, because a bad
 * file has to be reported once and not on every request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

using namespace Engine;

class SkeletonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        // The load below is given no resources, so the world that names the test assets has to
        // exist first.
        world = std::make_unique<World>(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .logToFile = false});
        data = SkeletonData::Load("Tiny");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // missing data.
        ASSERT_NE(data, nullptr);
        skeleton = Skeleton(data);
        state = AnimationState(data);
    }
    // Plays one animation once from its start to `time` and poses the skeleton there.
    void PoseAt(const std::string& name, float time) {
        // Not looping, so a time equal to the duration shows the last key instead of wrapping back
        // to the start.
        state.SetAnimation(0, name, false);
        state.Update(time);
        // Apply comes before the world update because world transforms are worked out from the
        // local values it writes.
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    // The bone's local rotation in degrees, so tests can read it straight after Apply without a
    // world transform update.
    float ArmRotation() { return skeleton.FindBone("arm")->rotation; }

    // Members are destroyed in reverse order, so the state, skeleton and data are gone before the
    // world is.
    std::unique_ptr<World> world;
    std::shared_ptr<SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
};

using SkeletonPose = SkeletonFixture;
using AnimationStateTracks = SkeletonFixture;

// Nothing is animated here: a freshly built skeleton must already have its world transforms in the
// setup pose.
TEST_F(SkeletonPose, ChildWorldTransformFollowsParentRotation) {
    const Bone& hand = *skeleton.FindBone("hand");
    EXPECT_NEAR(hand.worldX, 10, 1e-4);
    EXPECT_NEAR(hand.worldY, 20, 1e-4);
    EXPECT_NEAR(hand.WorldRotationX(), 90, 1e-4);
    // The hand's x axis is turned 90 degrees, so 5 units along it go up from (10, 20) to (10, 25).
    Vec2 tip = hand.LocalToWorld({5, 0});
    EXPECT_NEAR(tip.x, 10, 1e-4);
    EXPECT_NEAR(tip.y, 25, 1e-4);
}

TEST_F(SkeletonPose, ScaleKeysMultiplyAndFeedChildren) {
    PoseAt("move", 1);
    const Bone& hand = *skeleton.FindBone("hand");
    EXPECT_FLOAT_EQ(hand.scaleX, 3);
    EXPECT_FLOAT_EQ(hand.scaleY, 2);
    // The arm is turned 100 degrees: the hand's x axis, three times longer, points that way.
    Vec2 axis = hand.LocalToWorld({1, 0}) - Vec2{hand.worldX, hand.worldY};
    // Taking away the hand's origin leaves only its transformed x axis, so the length shows scaleX
    // and neither the position nor scaleY.
    EXPECT_NEAR(axis.Length(), 3, 1e-4);
    EXPECT_NEAR(hand.WorldRotationX(), 100, 1e-3);
}

struct CurveCase {
    const char* animation;
    float time;
    float armRotation;  // setup 90 plus the keyed offset
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SkeletonCurves : public SkeletonFixture, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(SkeletonCurves, InterpolateBetweenKeys) {
    PoseAt(GetParam().animation, GetParam().time);
    EXPECT_NEAR(ArmRotation(), GetParam().armRotation, 1e-3);
}

// In "move" the arm goes evenly from 90 to 100 over one second, so 0.25 gives 90 + 2.5. "steps"
// holds 90 right up to its key at 1 and then jumps. "ease" follows a half cosine: at 0.25 it has
// covered only about 1.46 of the 10 degrees, yet it meets the straight line again at 0.5.
INSTANTIATE_TEST_SUITE_P(SkeletonKeys, SkeletonCurves,
                         ::testing::Values(CurveCase{"move", 0.5f, 95}, CurveCase{"move", 0.25f, 92.5f},
                                           CurveCase{"steps", 0.99f, 90}, CurveCase{"steps", 1, 100},
                                           CurveCase{"ease", 0.25f, 90 + 10 * (1 - std::cos(kPi / 4)) / 2},
                                           CurveCase{"ease", 0.5f, 95}, CurveCase{"wave", 1.5f, 135}));

TEST_F(SkeletonPose, SkinFallsBackToDefaultAttachments) {
    // An unknown skin is refused and leaves the attachments as they were.
    EXPECT_FALSE(skeleton.SetSkin("blue"));
    EXPECT_EQ(skeleton.FindSlot("hat")->attachment->sprite, "skeleton/tiny_hat");
    ASSERT_TRUE(skeleton.SetSkin("red"));
    EXPECT_EQ(skeleton.FindSlot("hat")->attachment->sprite, "skeleton/tiny_hat_red");
    // The red skin changes the hat, while the face still shows the sprite it has in the default
    // skin.
    EXPECT_EQ(skeleton.FindSlot("face")->attachment->sprite, "skeleton/tiny_smile");
}

TEST_F(SkeletonPose, SlotsToSetupPoseUndoAnimatedAttachmentsAndColours) {
    PoseAt("talk", 0.75f);
    EXPECT_EQ(skeleton.FindSlot("face")->AttachmentName(), "open");
    // An animation can leave a slot with no attachment at all, so code that reads a slot must
    // allow for null here.
    EXPECT_EQ(skeleton.FindSlot("hat")->attachment, nullptr);
    EXPECT_NEAR(skeleton.FindSlot("face")->color.a, 0.25f, 1e-4);
    state.ClearTracks();
    // Name, attachment and colour all have to come back together; the sprite is checked too
    // because a restored name alone would not show that the attachment was looked up again.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(skeleton.FindSlot("face")->AttachmentName(), "smile");
    EXPECT_EQ(skeleton.FindSlot("face")->attachment->sprite, "skeleton/tiny_smile");
    EXPECT_EQ(skeleton.FindSlot("hat")->AttachmentName(), "hat");
    EXPECT_EQ(skeleton.FindSlot("face")->color, Color::White());
}

TEST_F(SkeletonPose, DurationIsGivenOrLastKey) {
    // Stops the test here rather than dereferencing null on the next line.
    ASSERT_NE(data->FindAnimation("wave"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("wave")->Duration(), 2);
    EXPECT_FLOAT_EQ(data->FindAnimation("move")->Duration(), 1);
    EXPECT_EQ(data->FindAnimation("dance"), nullptr);
}

TEST_F(AnimationStateTracks, LoopWrapsAtDuration) {
    state.SetAnimation(0, "move", true);
    state.Update(0.75f);
    EXPECT_FALSE(state.GetCurrent(0)->complete);
    // 0.75 + 0.5 is 1.25, which wraps to 0.25 in a one-second loop, and the arm stands at 90 +
    // 2.5. The complete flag stays set although the time is early in the round again: it tells
    // that the end has been passed.
    state.Update(0.5f);
    state.Apply(skeleton);
    EXPECT_NEAR(state.GetCurrent(0)->time, 0.25f, 1e-5);
    EXPECT_TRUE(state.GetCurrent(0)->complete);
    EXPECT_NEAR(ArmRotation(), 92.5f, 1e-3);
}

TEST_F(AnimationStateTracks, OneShotHoldsLastFrameAndCompletes) {
    state.SetAnimation(0, "move", false);
    state.Update(0.5f);
    EXPECT_FALSE(state.GetCurrent(0)->complete);
    // The total of 3.5 seconds is held at the duration of 1, so the arm keeps the last key's 100
    // degrees.
    state.Update(3);
    state.Apply(skeleton);
    EXPECT_TRUE(state.GetCurrent(0)->complete);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->time, 1);
    EXPECT_NEAR(ArmRotation(), 100, 1e-4);
}

TEST_F(AnimationStateTracks, SetAnimationReplacesTrackFromItsStart) {
    state.SetAnimation(0, "move", true);
    state.Update(0.5f);
    ASSERT_TRUE(state.SetAnimation(0, "wave", false));
    EXPECT_EQ(state.GetCurrent(0)->Name(), "wave");
    EXPECT_FALSE(state.GetCurrent(0)->loop);
    EXPECT_FLOAT_EQ(state.GetCurrent(0)->time, 0);
    // Applied with no Update in between, so this is the pose at time 0 of "wave"; had "move"
    // stayed on the track, the arm would be at 95.
    state.Apply(skeleton);
    EXPECT_NEAR(ArmRotation(), 135, 1e-4);
}

TEST_F(AnimationStateTracks, LaterTrackOverridesOnlyItsKeys) {
    state.SetAnimation(0, "move", true);
    state.SetAnimation(1, "wave", true);
    // One Update advances both tracks. Both key the arm, where "move" alone would give 95, and the
    // higher track wins because it is applied later.
    state.Update(0.5f);
    state.Apply(skeleton);
    EXPECT_NEAR(ArmRotation(), 135, 1e-4);                    // from track 1
    EXPECT_NEAR(skeleton.FindBone("hand")->scaleX, 2, 1e-4);  // from track 0
    EXPECT_NEAR(skeleton.FindBone("hand")->y, 8, 1e-4);       // from track 1
    state.ClearTrack(1);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    // No time passes, so track 0 is still at 0.5. The hand's y is keyed by no remaining track and
    // has to return to its setup value, not keep the 8 that track 1 left there.
    state.Apply(skeleton);
    EXPECT_NEAR(ArmRotation(), 95, 1e-4);
    EXPECT_NEAR(skeleton.FindBone("hand")->y, 0, 1e-4);  // back to the setup pose
}

TEST_F(AnimationStateTracks, UnknownAnimationFailsWithOneLogLine) {
    state.SetAnimation(0, "move", true);
    // Capturing starts after the valid call, so only lines from the failed one are counted.
    LogCapture log;
    EXPECT_FALSE(state.SetAnimation(0, "dance", true));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("dance"));
    EXPECT_EQ(state.GetCurrent(0)->Name(), "move");
}

TEST(SkeletonDataLoad, BadOrMissingFileGivesNullAndOneLogLine) {
    Log::SetEchoToStderr(false);
    World world(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .logToFile = false});
    for (const char* name : {"BrokenParent", "NotJson", "Nobody"}) {
        LogCapture log;
        EXPECT_EQ(SkeletonData::Load(name), nullptr) << name;
        // The second request fails as well but adds no line, so a failure has to be remembered by
        // name.
        EXPECT_EQ(SkeletonData::Load(name), nullptr) << name;
        EXPECT_EQ(log.Lines().size(), 1u) << name;
        EXPECT_TRUE(log.Contains(name)) << name;
    }
}

// Read on the worker while the first scene waits or at its load: the same skeletons, and a bad
// file says so once, when it is loaded.
TEST(SkeletonDataLoad, ReadAheadGivesTheSameSkeletonsAndLogLinesAsReadingAtTheLoad) {
    Log::SetEchoToStderr(false);
    // Two separate worlds, so that neither can answer from what the other has already loaded.
    World plain(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .logToFile = false});
    World ahead(WorldOptions{.assetsDir = POMKO_TEST_ASSETS_DIR, .logToFile = false});
    LogCapture log;
    Resources& resources = ahead.GetResources();
    resources.Preload({"skeletons"});
    // The limit on passes turns a read that never finishes into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 5000 && resources.PreloadedCount() < 2; ++i) {
        ahead.Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(resources.PreloadedCount(), 2u) << "CharTest and Tiny; the bad files are left to their loads";
    // Reading ahead stays silent even about the bad files; their lines belong to the loads below.
    EXPECT_EQ(log.Lines().size(), 0u);
    for (const char* name : {"CharTest", "Tiny", "BrokenParent", "NotJson"}) {
        SCOPED_TRACE(name);
        LogCapture one;
        auto read = SkeletonData::Load(plain.GetResources(), name);
        size_t linesAtItsLoad = one.Lines().size();
        auto early = SkeletonData::Load(resources, name);
        // One capture spans both loads, so twice the first count means the second logged as much:
        // 0 and 0 for a good file, 1 and 1 for a bad one.
        EXPECT_EQ(one.Lines().size(), 2 * linesAtItsLoad);
        ASSERT_EQ(early == nullptr, read == nullptr);
        if (!read) continue;
        EXPECT_EQ(early->Name(), name);
        EXPECT_EQ(early->Bones().size(), read->Bones().size());
        EXPECT_EQ(early->Slots().size(), read->Slots().size());
        EXPECT_EQ(early->Attachments().size(), read->Attachments().size());
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(early->Animations().size(), read->Animations().size());
        for (size_t i = 0; i < read->Animations().size(); ++i)
            EXPECT_EQ(early->Animations()[i].Duration(), read->Animations()[i].Duration());
    }
    // A load takes its read-ahead entry away, so the two good skeletons bring the count from 2 to
    // 0.
    EXPECT_EQ(resources.PreloadedCount(), 0u);
}

// Every skeleton parses and draws only existing sprites; the characters (the ones with a
// character template) also have every animation the game asks for.
TEST(SkeletonDataLoad, EveryCharacterHasTheGameAnimations) {
    Log::SetEchoToStderr(false);
    // The game's own assets, not the test ones, so this test can fail through a change of content
    // alone.
    World world(WorldOptions{.assetsDir = POMKO_ASSETS_DIR, .logToFile = false});
    auto names = world.GetResources().Names("skeletons");
    if (names.empty()) GTEST_SKIP() << "no skeletons in the assets yet";
    const char* animations[] = {"idle",    "run",  "walk",    "laugh",     "jump",     "happy", "sad",
                                "special", "wave", "hand_up", "hold_hand", "throwing", "eat",   "disagree"};
    for (const auto& name : names) {
        LogCapture log;
        auto skeleton = SkeletonData::Load(name);
        ASSERT_NE(skeleton, nullptr) << name;
        EXPECT_EQ(log.Lines().size(), 0u) << name;
        bool isCharacter = !world.GetResources().FindFile("templates", "characters/" + name).empty();
        for (const char* anim : animations) {
            // Leaves only the animation check; the sprites below are checked for skeletons that
            // are not characters too.
            if (!isCharacter) break;
            const Animation* a = skeleton->FindAnimation(anim);
            // A missing animation and one of zero length are reported alike.
            EXPECT_TRUE(a && a->Duration() > 0) << name << " lacks " << anim;
        }
        for (const auto& attachment : skeleton->Attachments())
            EXPECT_FALSE(world.GetResources().FindFile("sprites", attachment.sprite).empty())
                << name << " draws a missing sprite " << attachment.sprite;
    }
}

}  // namespace
