// A headless run replays the same whether it is held to real time or runs --fast: the services'
// stand-ins answer on the run's own clock.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameApp.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so two missing files would compare equal.
// Binary mode keeps the bytes as they are.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FastRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("pomko-fastrun-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        // The waits add up to 5.7, and each tap relies on the wait before it to have its panel up.
        // The state is dumped before the quit, to an absolute path that both runs share.
        std::ofstream(root / "play.jsonl") << "{\"wait\": 1.5}\n"
                                              "{\"tap\": {\"component\": \"IntroPanel\", \"field\": \"playBtn\"}}\n"
                                              "{\"wait\": 3}\n"
                                              "{\"tap\": {\"component\": \"HomePanel\", \"field\": \"giftBtn\"}}\n"
                                              "{\"wait\": 0.7}\n"
                                              "{\"tap\": {\"component\": \"AdsPanel\", \"field\": \"confirmBtn\"}}\n"
                                              "{\"wait\": 0.5}\n"
                                              "{\"dump\": \"" +
                                                  (root / "state.json").string() +
                                                  "\"}\n"
                                                  "{\"quit\": true}\n";
    }
    void TearDown() override { fs::remove_all(root); }

    struct Outcome {
        std::string analytics, prefs, dump;
    };
    // One run in a fresh data folder at the same place; what it left behind.
    Outcome Run(bool fast) {
        // Saved data from the first run would give the second another starting point, and an old
        // dump could pass for the new one if a run failed to write its own.
        fs::remove_all(root / "data");
        fs::remove(root / "state.json");
        AppOptions options;
        options.dataDir = (root / "data").string();
        options.assetsDir = POMKO_ASSETS_DIR;
        options.headless = true;
        options.fast = fast;
        // Both runs need the same seed, or random choices could differ and hide what `fast`
        // changes.
        options.seed = 77;
        options.script = (root / "play.jsonl").string();
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; the
        // files are read even after a failed run.
        EXPECT_EQ(GameApp(options).Run(), 0);
        return {Read(root / "data" / "analytics.jsonl"), Read(root / "data" / "prefs.json"), Read(root / "state.json")};
    }

    fs::path root;
    Engine::LogCapture log;
};

TEST_F(FastRunTest, TheSameScriptSeedAndDataGiveTheSameRunWithAndWithoutFast) {
    Outcome held = Run(false);
    Outcome fast = Run(true);
    // These two stop the test if the script did not get through its taps; otherwise two runs that
    // both got stuck early could agree and pass.
    ASSERT_NE(held.analytics.find("Mo_Popup_Home"), std::string::npos) << "the run reached the home panel";
    ASSERT_NE(held.analytics.find("Mo_Popup_Gift"), std::string::npos) << "and opened the sticker gift";
    EXPECT_EQ(fast.analytics, held.analytics);
    EXPECT_EQ(fast.prefs, held.prefs);
    // Guards the comparison below, which two missing dumps would also satisfy.
    EXPECT_FALSE(held.dump.empty());
    EXPECT_EQ(fast.dump, held.dump);
}

}  // namespace
