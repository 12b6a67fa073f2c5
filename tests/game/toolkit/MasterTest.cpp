/*
 * Covers the static helpers of Master: adding and removing event trigger callbacks, finding an
 * object by name, telling portrait from landscape and changing the alpha of an image or a text.
 * The helpers take no world argument, yet IsPortrait follows the app of the fixture's world, so
 * one is kept alive for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/toolkit/Master.h"

using Brix::Common::Master;

namespace {

class MasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.logToFile = false});
    }
    std::unique_ptr<Engine::World> world;
};

TEST_F(MasterTest, TriggerCallbacksOfOneKindShareAnEntryInTheOrderAdded) {
    auto* trigger = world->CreateObject("Strip", nullptr, true)->AddComponent<Engine::EventTrigger>();
    std::vector<std::string> calls;
    // The returned id is the handle for removing this one callback later.
    int first = Master::AddEventTriggerListener(trigger, Engine::EventTriggerType::Drag,
                                                [&](Engine::PointerEventData&) { calls.push_back("first"); });
    Master::AddEventTriggerListener(trigger, Engine::EventTriggerType::Drag,
                                    [&](Engine::PointerEventData&) { calls.push_back("second"); });
    // Only Drag was added, so other kinds must stay unhandled.
    EXPECT_FALSE(trigger->Handles(Engine::EventTriggerType::PointerClick));
    Engine::PointerEventData data;
    trigger->Invoke(Engine::EventTriggerType::Drag, data);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    // Needs both the kind and the id, and leaves the other callback of the same kind in place.
    Master::RemoveEventTriggerListener(trigger, Engine::EventTriggerType::Drag, first);
    trigger->Invoke(Engine::EventTriggerType::Drag, data);
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// The search starts at the given object and goes down through all levels: Cell is found two levels
// below Content even though it is inactive. Names are case-sensitive, and parents are not
// searched, so Row does not find Content.
TEST_F(MasterTest, GetChildByNameSearchesFromTheParentItselfIncludingInactiveOnes) {
    auto* root = world->CreateObject("Content");
    auto* row = world->CreateObject("Row", root);
    auto* hidden = world->CreateObject("Cell", row);
    hidden->SetActive(false);
    EXPECT_EQ(Master::GetChildByName(root, "Content"), root);
    EXPECT_EQ(Master::GetChildByName(root, "Cell"), hidden);
    EXPECT_EQ(Master::GetChildByName(root, "cell"), nullptr);
    EXPECT_EQ(Master::GetChildByName(row, "Content"), nullptr);
}

TEST_F(MasterTest, OnlyAScreenNarrowerThanHighIsPortrait) {
    // The square screen is the edge case: 1080 is not less than 1080, so it does not count as
    // portrait.
    const std::tuple<int, int, bool> screens[] = {{1080, 1920, true}, {1080, 1080, false}, {1920, 1080, false}};
    for (auto [width, height, portrait] : screens) {
        world->App().screenWidth = width;
        world->App().screenHeight = height;
        EXPECT_EQ(Master::IsPortrait(), portrait) << width << "x" << height;
    }
}

TEST_F(MasterTest, ChangeAlphaKeepsTheColour) {
    auto* go = world->CreateObject("Label", nullptr, true);
    auto* image = go->AddComponent<Engine::Image>();
    auto* text = world->CreateObject("Count", nullptr, true)->AddComponent<Engine::Text>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    text->SetColor({1, 0, 0, 0.5f});
    // The new alpha replaces the old one and is not multiplied with it: the text goes from 0.5 to
    // 1, the image from 1 to 0.25, and red, green and blue stay as they were.
    Master::ChangeAlpha(image, 0.25f);
    Master::ChangeAlpha(text, 1);
    EXPECT_EQ(image->GetColor(), Engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_EQ(text->GetColor(), Engine::Color(1, 0, 0, 1));
}

}  // namespace
