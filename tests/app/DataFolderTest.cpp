/*
 * Checks how the app judges its data folder, first through CheckDataFolder alone and then through
 * a whole headless game. Each test works under its own temporary root, where a plain file stands
 * in for a folder that cannot be used.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/DataFolder.h"
#include "app/GameApp.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("pomko-datafolder-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        std::ofstream(root / "a-file") << "not a folder";
    }
    void TearDown() override {
        std::error_code ec;
        // Without write permission on the folder, anything inside it could not be removed. The
        // error code takes the failure when a test made no such folder.
        fs::permissions(root / "locked", fs::perms::owner_all, ec);
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(DataFolderTest, TellsAFolderItMayUseFromOneItMayOnlyReadOrCannotUse) {
    fs::create_directories(root / "locked");
    // The owner may list and enter the folder but not write in it.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Whoever may write anywhere (the superuser) sees the locked folder as writable.
    bool permissionsHold = ::access((root / "locked").c_str(), W_OK) != 0;
    struct Case {
        fs::path folder;
        DataFolderUse use;
        std::string problem;
    };
    // The first folder lacks its parent too, so both levels must be created. A file at the path
    // itself and a file in place of its parent give different messages.
    const Case cases[] = {
        {root / "new" / "pomko", DataFolderUse::ReadWrite, ""},
        {root / "a-file", DataFolderUse::None, "not a folder is in its place"},
        {root / "a-file" / "pomko", DataFolderUse::None, "cannot be created"},
        {root / "locked", permissionsHold ? DataFolderUse::ReadOnly : DataFolderUse::ReadWrite,
         permissionsHold ? "nothing can be written in it" : ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        DataFolderCheck check = CheckDataFolder(c.folder.string());
        EXPECT_EQ(check.use, c.use);
        // Only a part of the message is matched; the whole text is printed on failure.
        EXPECT_NE(check.problem.find(c.problem), std::string::npos) << check.problem;
        if (c.use == DataFolderUse::ReadWrite) {
            EXPECT_TRUE(fs::is_directory(c.folder));
        }
    }
    // However the check finds out that it can write, it must leave the new folder empty.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "new" / "pomko"), fs::directory_iterator()), 0);
}

TEST_F(DataFolderTest, AGameWithAnUnusableFolderSaysSoOnceAndPlaysWithoutSaving) {
    AppOptions options;
    options.dataDir = (root / "a-file").string();
    options.assetsDir = POMKO_ASSETS_DIR;
    options.headless = true;
    options.seconds = 3;  // on real time: the start-up and its analytics events take place
    Engine::LogCapture log;
    EXPECT_EQ(GameApp(options).Run(), 0);

    // Together with the next line this proves that the data folder message is the only error
    // logged.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "The data folder " + options.dataDir + " cannot be used"), 1);
    EXPECT_TRUE(log.Contains("Save: "));                                 // the main scene ran and saved, in memory
    EXPECT_TRUE(log.Contains("Firebase dependency status: Available"));  // events are being sent
    // The file in the way must survive: the game may not replace it with a folder.
    EXPECT_TRUE(fs::is_regular_file(root / "a-file"));
}

}  // namespace
