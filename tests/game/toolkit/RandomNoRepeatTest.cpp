/*
 * Checks that RandomNoRepeat deals out its entries in cycles, each entry once before a new cycle
 * starts, and that the world's seed decides the order. The picker is given no generator, so every
 * test keeps a SeededWorld alive while it draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/toolkit/RandomMaster.h"
#include "game/toolkit/RandomNoRepeat.h"

using Brix::Common::RandomMaster;
using Brix::Common::RandomNoRepeat;

namespace {

std::unique_ptr<Engine::World> SeededWorld(uint64_t seed) {
    Engine::Log::SetEchoToStderr(false);
    return std::make_unique<Engine::World>(Engine::WorldOptions{.seed = seed, .logToFile = false});
}

// Takes the picker by reference, so repeated calls go on through the same cycles.
std::vector<int> Draw(RandomNoRepeat<int>& picker, size_t count) {
    std::vector<int> out;
    for (size_t i = 0; i < count; ++i) out.push_back(picker.Random());
    return out;
}

TEST(RandomNoRepeat, DrawsEveryEntryOnceInEachCycle) {
    // Entries count by position and not by value: {3, 3, 4} must give 3 twice in each cycle.
    const std::vector<std::vector<int>> sources = {
        {7}, {1, 2}, {1, 2, 3, 4, 5}, {3, 3, 4}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    auto world = SeededWorld(11);
    for (const auto& source : sources) {
        SCOPED_TRACE(::testing::PrintToString(source));
        RandomNoRepeat<int> picker(source);
        std::vector<int> sorted = source;
        std::sort(sorted.begin(), sorted.end());
        for (int cycle = 0; cycle < 4; ++cycle) {
            // Drawing exactly as many as the source holds keeps each batch in step with one cycle;
            // sorting then removes the random order.
            std::vector<int> drawn = Draw(picker, source.size());
            std::sort(drawn.begin(), drawn.end());
            EXPECT_EQ(drawn, sorted) << "cycle " << cycle;
        }
    }
}

TEST(RandomNoRepeat, EmptySourceGivesTheDefaultValue) {
    auto world = SeededWorld(1);
    RandomNoRepeat<int> numbers({});
    EXPECT_EQ(numbers.Random(), 0);
    EXPECT_EQ(numbers.Random(), 0);
    RandomNoRepeat<std::string*> pointers({});
    EXPECT_EQ(pointers.Random(), nullptr);
    EXPECT_EQ(RandomMaster::RandomInList(std::vector<int>{}), 0);
}

TEST(RandomNoRepeat, SameSeedGivesSameDraws) {
    std::vector<int> source = {1, 2, 3, 4, 5, 6, 7, 8};
    auto runWithSeed = [&](uint64_t seed) {
        // The world dies at the end of each run, so the next run starts from a fresh seed.
        auto world = SeededWorld(seed);
        RandomNoRepeat<int> picker(source);
        // 24 draws from 8 entries cover three full cycles.
        return Draw(picker, 24);
    };
    EXPECT_EQ(runWithSeed(42), runWithSeed(42));
    EXPECT_NE(runWithSeed(42), runWithSeed(43));
}

TEST(RandomNoRepeat, ReplacingThePoolChangesTheCurrentCycleOnly) {
    auto world = SeededWorld(3);
    std::vector<int> source = {1, 2, 3};
    RandomNoRepeat<int> picker(source);
    source.push_back(99);  // the picker keeps its own copy
    // The temporary pool is used up by a single draw. The next three come from the picker's own
    // list again, with neither 5 nor 99 among them.
    picker.SetListTemp({5});
    EXPECT_EQ(picker.Random(), 5);
    std::vector<int> next = Draw(picker, 3);
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, (std::vector<int>{1, 2, 3}));
}

}  // namespace
