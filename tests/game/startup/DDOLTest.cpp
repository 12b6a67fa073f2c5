/*
 * Checks that DDOL is one host object per world, that it sits in the persistent scene and so
 * outlasts scene loads, and that it passes the app's pause, quit and frame updates on to
 * listeners. SetUp writes two tiny scenes and loads One; the tests then reach the host through
 * DDOL::Instance().
 */
#include "support/GameWorldFixture.h"

#include "engine/core/GameObject.h"
#include "game/startup/DDOL.h"

using Brix::Common::DDOL;

namespace {

class DDOLTest : public GameTest::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        WriteAsset("scenes/One.json", R"({"objects": [{"name": "Thing"}]})");
        WriteAsset("scenes/Two.json", R"({"objects": [{"name": "Other"}]})");
        MakeWorld(assetsDir.string());
        ASSERT_TRUE(world->LoadSceneNow("One"));
    }

    // Counts root objects in both scenes, so a second host left behind in the active scene would
    // be found too.
    int ObjectsNamedDDOL() {
        int n = 0;
        for (Engine::Scene* s : {&world->ActiveScene(), &world->PersistentScene()})
            for (const auto& root : s->Root().Children()) n += root->Name() == "DDOL";
        return n;
    }

    // Counts before its first wait, so the start itself adds one.
    Engine::Routine CountFrames(int* frames) {
        for (;;) {
            ++*frames;
            co_await Engine::NextFrame();
        }
    }
};

TEST_F(DDOLTest, ManyCallsFromBothScenesGiveOneHostThatSurvivesTheLoad) {
    DDOL* first = DDOL::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DDOL::Instance(), first);
    DDOL::Setup();
    EXPECT_EQ(DDOL::Instance(), first);

    ASSERT_TRUE(world->LoadScene("Two"));
    // LoadScene only asks for the load, unlike LoadSceneNow, so frames must pass before Two is
    // active.
    Frames(2);
    ASSERT_EQ(ActiveSceneName(), "Two");
    EXPECT_EQ(DDOL::Instance(), first);
    EXPECT_EQ(ObjectsNamedDDOL(), 1);
    EXPECT_EQ(first->GetGameObject()->GetScene(), &world->PersistentScene());
    EXPECT_EQ(first->GetGameObject()->Components().size(), 1u);
}

TEST_F(DDOLTest, RoutinesOnTheHostKeepRunningAcrossSceneLoads) {
    int frames = 0;
    DDOL::Instance()->StartRoutine(CountFrames(&frames));
    world->LoadScene("Two");
    Frames(5);
    // Five frames give 6: one count at the start and one for each frame, with none lost to the
    // scene load.
    EXPECT_EQ(frames, 6);
}

TEST_F(DDOLTest, ForwardsPauseQuitAndEveryFrameWhenSet) {
    DDOL* host = DDOL::Instance();
    Frames(1);  // nothing set yet: nothing to call
    std::vector<bool> pauses;
    int quits = 0, updates = 0;
    host->OnApplicationPauseE.AddListener([&](bool paused) { pauses.push_back(paused); });
    host->OnApplicationQuitE.AddListener([&] { ++quits; });
    host->OnUpdateE.AddListener([&] { ++updates; });

    Frames(3);
    world->App().SetPaused(true);
    world->App().SetPaused(false);
    world->App().Quit();

    // The frame that ran before the listeners were added is not counted.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
}

TEST_F(DDOLTest, ANewWorldGetsItsOwnHost) {
    // A Ref turns false when its object is destroyed, which a raw pointer could not show.
    Engine::Ref<DDOL> old = DDOL::Instance();
    world.reset();
    EXPECT_FALSE(old);
    MakeWorld(assetsDir.string());
    DDOL* fresh = DDOL::Instance();
    ASSERT_NE(fresh, nullptr);
    // The static lookup must follow the new world and not hand back the host of the old one.
    EXPECT_EQ(&fresh->GetWorld(), world.get());
    EXPECT_EQ(ObjectsNamedDDOL(), 1);
}

}  // namespace
