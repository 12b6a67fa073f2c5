/*
 * Checks that files parsed ahead of time on a worker are what later loads receive, with the same
 * result as reading them at the load. The fixture writes a small asset tree to a temporary folder
 * and builds a World on it. Tests ask for a preload, run frames until the parsed files arrive,
 * then load them and watch PreloadedCount fall. Kinds with a registered reader follow the same
 * path, and whole-file reading is checked on its own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class ResourcesPreload : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        // The process id keeps test processes running side by side out of each other's folders.
        root = fs::temp_directory_path() / ("pomko-preload-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "templates" / "panels");
        fs::create_directories(root / "scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the World can read it.
        std::ofstream(root / "templates" / "panels" / "Panel.json")
            << R"({"name": "Panel", /* kept */ "children": []})";
        std::ofstream(root / "templates" / "Broken.json") << R"({"name": )";
        std::ofstream(root / "scenes" / "Start.json") << R"({"objects": [{"name": "A"}]})";
        world = std::make_unique<World>(WorldOptions{.assetsDir = root.string(), .dataDir = "", .logToFile = false});
    }
    void TearDown() override {
        // The World goes first, so nothing of it is still using the files when they are deleted.
        world.reset();
        fs::remove_all(root);
    }
    // Frames until `count` parsed files have arrived (the preload runs on its own thread).
    bool FramesUntilPreloaded(size_t count) {
        // The cap makes a preload that never arrives fail the test after some seconds instead of
        // hanging it.
        for (int i = 0; i < 5000 && world->GetResources().PreloadedCount() < count; ++i) {
            world->Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return world->GetResources().PreloadedCount() == count;
    }

    fs::path root;
    std::unique_ptr<World> world;
    LogCapture log;
};

TEST_F(ResourcesPreload, ALoadTakesWhatWasParsedAheadAndGivesTheSameAsReadingTheFile) {
    Resources& r = world->GetResources();
    r.Preload({"templates", "scenes"});
    ASSERT_TRUE(FramesUntilPreloaded(2));  // the broken file is left to the load that needs it
    auto panel = r.LoadJson("templates", "Panel");
    auto scene = r.LoadJson("scenes", "Start");
    ASSERT_TRUE(panel && scene);
    // A load takes the parsed file out, so two loads bring the count from 2 to 0.
    EXPECT_EQ(r.PreloadedCount(), 0u);
    EXPECT_EQ((*panel)["name"], "Panel");
    EXPECT_EQ((*scene)["objects"][0]["name"], "A");
    EXPECT_EQ(*r.LoadJson("templates", "panels/Panel"), *panel);  // the same file by its path, read again
    // The broken file says so once, when it is loaded, as without a preload.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(r.LoadJson("templates", "Broken"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "is not valid JSON"), 1);
}

TEST_F(ResourcesPreload, AFileLoadedBeforeItsPreloadArrivesKeepsItsFirstParse) {
    Resources& r = world->GetResources();
    auto first = r.LoadJson("scenes", "Start");
    r.Preload({"scenes"});
    // There is no arrival to wait for here, as the count should stay 0, so a fixed run of frames
    // gives the worker time to finish.
    for (int i = 0; i < 200; ++i) {
        world->Frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(r.PreloadedCount(), 0u);
    // Compares pointers: the second load must return the same object, not an equal one.
    EXPECT_EQ(r.LoadJson("scenes", "Start"), first);
}

// A kind with a reader: its files go through it on the worker, a file it cannot read is left to
// its load, and what it made is handed over once, as the type it was made as.
[[maybe_unused]] const bool kNotesReader =
    Resources::RegisterFileReader<std::string>("notes", [](const std::string& file) -> std::shared_ptr<std::string> {
        std::string text;
        // An empty file counts as unreadable here, which is why only two of the three notes
        // arrive.
        if (!Resources::ReadWholeFile(file, text) || text.empty()) return nullptr;
        return std::make_shared<std::string>("read ahead: " + text);
    });

TEST_F(ResourcesPreload, AKindWithAReaderIsReadAheadThroughItAndHandedOverOnce) {
    fs::create_directories(root / "notes");
    std::ofstream(root / "notes" / "a.txt") << "A";
    std::ofstream(root / "notes" / "b.txt") << "B";
    std::ofstream(root / "notes" / "empty.txt");
    Resources& r = world->GetResources();
    r.SetRoot(root.string());
    r.Preload({"notes"});
    ASSERT_TRUE(FramesUntilPreloaded(2));
    auto load = [&r](const std::string& name) {
        return r.LoadCustom<std::string>("notes", name, [&r](const std::string& file) {
            // The two texts show which way a file came: taken from the preload, or made at the
            // load.
            if (auto ahead = r.TakeReadAhead<std::string>(file)) return ahead;
            return std::make_shared<std::string>("read at its load");
        });
    };
    EXPECT_EQ(*load("a"), "read ahead: A");
    EXPECT_EQ(*load("empty"), "read at its load");
    EXPECT_EQ(*load("a"), "read ahead: A") << "cached";
    EXPECT_EQ(r.TakeReadAhead<std::string>(r.FindFile("notes", "a")), nullptr) << "handed over once";
    // Nothing has loaded b, so its string is still waiting, yet asking for it as an int gives
    // null.
    EXPECT_EQ(r.TakeReadAhead<int>(r.FindFile("notes", "b")), nullptr) << "made as a string";
}

TEST_F(ResourcesPreload, FilesAreReadWhole) {
    // 3145745 bytes: large, and not a round number of blocks, so a reader working in blocks ends
    // on a partial one.
    std::string big(3 * 1024 * 1024 + 17, 'x');
    // A zero byte at the start would cut the text to nothing if it were handled as a C string.
    big[0] = '\0';
    std::ofstream(root / "big.bin", std::ios::binary) << big;
    std::string read;
    ASSERT_TRUE(Resources::ReadWholeFile((root / "big.bin").string(), read));
    EXPECT_EQ(read, big);
    EXPECT_FALSE(Resources::ReadWholeFile((root / "missing.bin").string(), read));
}

}  // namespace
