/*
 * Checks scene changes: a requested load waits for the frame to run, while LoadSceneNow acts at
 * once. It also covers which objects survive the change, and how unknown scenes and component
 * types are reported in the log.
 */
#include "CoreTestSupport.h"

#include "engine/core/Log.h"

using namespace Engine;
using CoreTest::Calls;

namespace {

class SceneTest : public CoreTest::WorldTest {};

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    ASSERT_TRUE(world->LoadSceneNow("CoreSceneA"));
    GameObject* keeper = world->FindObject("Keeper");
    ASSERT_NE(keeper, nullptr);
    world->DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the change where a
    // raw pointer could not.
    Ref<GameObject> stayer = world->FindObject("Stayer");
    ASSERT_TRUE(stayer);
    std::string loaded;
    world->AddSceneLoadedListener([&](Scene& s) { loaded = s.Name(); });

    ASSERT_TRUE(world->LoadScene("CoreSceneB"));
    // The request is accepted, but scene A stays active until a frame has run.
    EXPECT_EQ(world->ActiveScene().Name(), "CoreSceneA");
    Frames(1);
    EXPECT_EQ(world->ActiveScene().Name(), "CoreSceneB");
    EXPECT_EQ(loaded, "CoreSceneB");
    EXPECT_FALSE(stayer);
    // The same pointer, so the object itself was carried over, not made again.
    EXPECT_EQ(world->FindObject("Keeper"), keeper);
    EXPECT_NE(world->FindObject("OnlyInB"), nullptr);
    // The scene's reference was resolved by path inside the file.
    auto* link = world->FindObject("OnlyInB")->GetComponent<CoreTest::Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target.Get(), world->FindObject("OnlyInB/Child"));
}

TEST_F(SceneTest, UnknownSceneIsRefusedWithOneLogLine) {
    LogCapture log;
    EXPECT_FALSE(world->LoadScene("NoSuchScene"));
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchScene"), 1);
}

TEST_F(SceneTest, UnknownComponentTypeIsSkippedWithAWarning) {
    LogCapture log;
    ASSERT_TRUE(world->LoadSceneNow("CoreSceneB"));
    // The unknown component costs one warning, and the scene still loads.
    EXPECT_EQ(log.Count(LogLevel::Warning, "NotARealComponent"), 1);
}

}  // namespace
