// Replays the fuzzing corpora of the house readers as ordinary tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/ads/house/fuzz/HouseReadersFuzz.h"

namespace fs = std::filesystem;

// Hands each corpus file, read whole as raw bytes, to the fuzz entry of its folder. The entries
// trap when a reader breaks a rule, so a bad input ends the test run instead of failing an
// assertion.
TEST(HouseReaderCorpus, EveryKeptInputReadsWithoutAFault) {
    struct Target {
        const char* folder;
        void (*run)(const uint8_t*, size_t);
    } targets[] = {{"inventory", HouseFuzz::Inventory},
                   {"geolocation", HouseFuzz::Geolocation},
                   {"format_json", HouseFuzz::FormatJson}};
    fs::path root = fs::path(POMKO_TEST_ASSETS_DIR) / ".." / "game" / "ads" / "house" / "corpus";
    for (const Target& t : targets) {
        int files = 0;
        for (auto& e : fs::directory_iterator(root / t.folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
        // An empty folder would let the loop pass without reading anything.
        EXPECT_GT(files, 0) << t.folder;
    }
}
