/*
 * Checks that a UIPanel hides itself at start, then on each opening scales its backdrop from zero
 * to its authored size and fires OnShowPanel when that is complete. The fixture opens and closes
 * the panel through SetActive and counts the announcements in shown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/shell/EventManager.h"
#include "game/toolkit/UIPanel.h"

using Brix::Common::UIPanel;

namespace {

class UIPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.logToFile = false});
        EventManager::OnShowPanel.Add(this, [this] { ++shown; });
        // Authored active, as panels are: the scene's load activates it with its fields set.
        panel = world->CreateObject("Panel", nullptr, true);
        panel->SetActive(false);
        backdrop = world->CreateObject("Backdrop", panel, true);
        backdrop->SetLocalScale({2, 2, 1});
        ui = panel->AddComponent<UIPanel>();
        ui->background = backdrop->AddComponent<Engine::Image>();
        // Linear easing makes the scale grow evenly with time, so the halfway checks are
        // predictable.
        ui->ease = Engine::Ease::Linear;
        panel->SetActive(true);
        Frames(1);
    }
    void TearDown() override {
        // The bus is static and the handler captures this fixture, so it must be removed before
        // the fixture is gone.
        EventManager::OnShowPanel.Remove(this);
        world.reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Frame(1.0 / 60);
    }

    std::unique_ptr<Engine::World> world;
    Engine::GameObject* panel = nullptr;
    Engine::GameObject* backdrop = nullptr;
    UIPanel* ui = nullptr;
    int shown = 0;
};

TEST_F(UIPanelTest, HidesItselfAtStartWithTheBackdropAtZero) {
    Frames(60);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(backdrop->LocalScale(), Engine::Vec3(0, 0, 0));
    // The authored scale is remembered although the backdrop itself is now at zero.
    EXPECT_EQ(ui->startScale, Engine::Vec3(2, 2, 1));
    EXPECT_EQ(shown, 0);
}

TEST_F(UIPanelTest, EachOpeningPopsFromZeroAndAnnouncesItOnceAtTheEnd) {
    panel->SetActive(true);
    Frames(15);
    EXPECT_GT(backdrop->LocalScale().x, 0.5f);
    panel->SetActive(false);  // closed before the pop ended
    EXPECT_EQ(backdrop->LocalScale(), Engine::Vec3(0, 0, 0));

    panel->SetActive(true);
    Frames(1);
    // Closing reset the first pop, so this one starts again from zero and not from above 0.5.
    EXPECT_LT(backdrop->LocalScale().x, 0.2f);
    Frames(20);
    // Nothing is announced yet, neither by this unfinished pop nor by the one that was cut short.
    EXPECT_EQ(shown, 0);
    Frames(20);
    EXPECT_EQ(backdrop->LocalScale(), Engine::Vec3(2, 2, 1));
    EXPECT_EQ(shown, 1);
    // Shows that an open panel does not announce itself again.
    Frames(60);
    EXPECT_EQ(shown, 1);
}

}  // namespace
