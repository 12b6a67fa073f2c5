/*
 * Resizes a 10 x 10 object against a 1000 x 1000 sample and checks the size each mode gives for a
 * content size.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/toolkit/KeepRatio.h"

using Brix::Common::KeepRatio;

TEST(KeepRatio, SizesByModeAndSkipsEmptySides) {
    Engine::Log::SetEchoToStderr(false);
    Engine::World world(Engine::WorldOptions{.logToFile = false});
    Engine::GameObject* sample = world.CreateObject("sample", nullptr, true);
    sample->SetSizeDelta({1000, 1000});
    Engine::GameObject* go = world.CreateObject("area", sample, true);
    go->SetSizeDelta({10, 10});
    auto* keep = go->AddComponent<KeepRatio>();
    keep->sampleRect = sample;
    // For a 2:1 size FullObject gives 1000 x 500, which fits inside the sample, while FullSample
    // gives 2000 x 1000, which covers it.
    struct Case {
        KeepRatio::Mode mode;
        Engine::Vec2 size;
        Engine::Vec2 expected;
    } cases[] = {
        {KeepRatio::Mode::FullObject, {2, 1}, {1000, 500}},
        {KeepRatio::Mode::FullObject, {1, 2}, {500, 1000}},
        {KeepRatio::Mode::FullSample, {2, 1}, {2000, 1000}},
        {KeepRatio::Mode::FullWidth, {1, 2}, {1000, 2000}},
        {KeepRatio::Mode::FullHeight, {2, 1}, {2000, 1000}},
        {KeepRatio::Mode::FullObject, {0, 9}, {2000, 1000}},  // an unprepared video: left as it was
    };
    // The rows share one object, so their order matters: the last row has an empty side and
    // expects the size the FullHeight row left.
    for (const Case& c : cases) {
        keep->mode = c.mode;
        keep->SetSize(c.size);
        keep->Resize();
        EXPECT_FLOAT_EQ(go->SizeDelta().x, c.expected.x);
        EXPECT_FLOAT_EQ(go->SizeDelta().y, c.expected.y);
    }
}
