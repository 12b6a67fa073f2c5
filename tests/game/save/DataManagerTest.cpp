/*
 * Checks how the save record is loaded, repaired, set aside and written back, using a real
 * preference store in a temporary folder. A test puts a record in the store, then starts the
 * managers, which load it during their first frame. The result is read in three places: the record
 * in memory, the stored text and the captured log. Tests with several cases rebuild the world over
 * the same folder, so stored entries carry over unless the test deletes them or rewrites the file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/World.h"
#include "game/save/DataManager.h"
#include "game/shell/GameManager.h"

namespace {

// Gives a JSON array of true flags without spaces: Flags(3) is [true,true,true] and Flags(0) is
// [].
std::string Flags(int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) out += i ? ",true" : "true";
    return out + "]";
}

// The first-run save record, as stored.
std::string DefaultsText() {
    // Compared as exact text, so the order of the keys and the absence of spaces matter as much as
    // the lengths. The five wreath steps hold 4, 2, 12, 16 and 6 flags.
    return "{\"unlockItems\":[],\"hangMockData\":{\"decorItems\":" + Flags(6) +
           "},\"sockData\":{\"decorItems\":" + Flags(8) + "},\"glovesData\":{\"decorItems\":" + Flags(8) +
           "},\"wreathData\":{\"items\":[{\"decorItems\":" + Flags(4) + "},{\"decorItems\":" + Flags(2) +
           "},{\"decorItems\":" + Flags(12) + "},{\"decorItems\":" + Flags(16) + "},{\"decorItems\":" + Flags(6) +
           "}]}}";
}

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "pomko-save-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so pattern holds the real
        // folder only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.dataDir = dataDir, .logToFile = false});
    }
    void TearDown() override {
        // The world goes first, so that nothing still uses the folder when it is deleted.
        world.reset();
        std::filesystem::remove_all(dataDir);
    }
    // Creates the game and save managers and runs their start.
    DataManager& StartManagers() {
        game = world->CreateObject("GameManager")->AddComponent<GameManager>();
        DataManager* data = world->CreateObject("DataManager")->AddComponent<DataManager>();
        // The managers start in this frame, so whatever they should find in the store has to be
        // there before this method is called.
        world->Frame(1.0 / 60);
        return *data;
    }
    // Reads the running world's store, not the file on disk.
    std::string Stored(const std::string& key = "Data") { return world->Prefs().GetString(key); }

    std::string dataDir;
    std::unique_ptr<Engine::World> world;
    GameManager* game = nullptr;
};

TEST_F(DataManagerTest, FirstRunWritesTheDefaultsToTheStoreAndTheDisk) {
    Engine::LogCapture log;
    DataManager& data = StartManagers();
    EXPECT_EQ(Stored(), DefaultsText());
    EXPECT_EQ(data.DataStoragee.ToJson(), DefaultsText());
    EXPECT_EQ(DataManager::instance.Get(), &data);

    auto lines = log.Lines();
    std::vector<std::string> saveLines;
    for (const auto& l : lines)
        if (l.text.starts_with("Get ") || l.text.starts_with("Save: ")) saveLines.push_back(l.text);
    // The first read finds nothing, the defaults are saved, and a second read gets them back. The
    // order of the three lines is part of the check.
    EXPECT_EQ(saveLines,
              (std::vector<std::string>{"Get Data : ", "Save: " + DefaultsText(), "Get Data : " + DefaultsText()}));

    // A second store opened on the file sees only what has really reached the disk, not the
    // world's copy in memory.
    Engine::PlayerPrefs onDisk;
    onDisk.Open((std::filesystem::path(dataDir) / "prefs.json").string());
    EXPECT_EQ(onDisk.GetString("Data"), DefaultsText());
}

TEST_F(DataManagerTest, ExtraKeysAreDroppedAndForeignUnlockItemsSurvive) {
    std::string stored =
        "{\"version\":7,\"unlockItems\":[true,false,true],\"hangMockData\":{\"decorItems\":[false,true],\"x\":1},"
        "\"sockData\":{\"decorItems\":[true]},\"glovesData\":{\"decorItems\":[]},"
        "\"wreathData\":{\"items\":[{\"decorItems\":[false],\"colour\":\"red\"}],\"extra\":[]}}";
    world->Prefs().SetString("Data", stored);
    DataManager& data = StartManagers();
    const DataStorage& record = data.DataStoragee;
    EXPECT_EQ(record.unlockItems, (std::vector<bool>{true, false, true}));
    // The short lists are filled up with the first-run values (see ShortListsArePadded...).
    EXPECT_EQ(record.hangMockData.decorItems, (std::vector<bool>{false, true, true, true, true, true}));
    // Only one step was stored, and the missing four are added.
    ASSERT_EQ(record.wreathData.items.size(), 5u);
    EXPECT_EQ(record.wreathData.items[0].decorItems, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(Stored(), stored);  // loading writes nothing

    // An explicit save writes the repaired record, so the unknown keys version, x, colour and
    // extra disappear from the store only now.
    data.SaveItem(DataManager::StorageKey::Data);
    EXPECT_EQ(Stored(),
              "{\"unlockItems\":[true,false,true],\"hangMockData\":{\"decorItems\":[false,true,true,true,true,true]},"
              "\"sockData\":{\"decorItems\":" +
                  Flags(8) + "},\"glovesData\":{\"decorItems\":" + Flags(8) +
                  "},"
                  "\"wreathData\":{\"items\":[{\"decorItems\":[false,true,true,true]},{\"decorItems\":" +
                  Flags(2) + "},{\"decorItems\":" + Flags(12) + "},{\"decorItems\":" + Flags(16) +
                  "},{\"decorItems\":" + Flags(6) + "}]}}");
}

// A stored record with all five lists, each given as the text of its JSON array.
std::string Record(const std::string& hang, const std::string& sock, const std::string& gloves,
                   const std::string& wreathSteps) {
    return "{\"unlockItems\":[],\"hangMockData\":{\"decorItems\":" + hang + "},\"sockData\":{\"decorItems\":" + sock +
           "},\"glovesData\":{\"decorItems\":" + gloves + "},\"wreathData\":{\"items\":" + wreathSteps + "}}";
}

// Wraps each list as one wreath step: the lists [false] and [] give
// [{"decorItems":[false]},{"decorItems":[]}].
std::string Steps(const std::vector<std::string>& lists) {
    std::string out = "[";
    for (size_t i = 0; i < lists.size(); ++i) out += (i ? ",{\"decorItems\":" : "{\"decorItems\":") + lists[i] + "}";
    return out + "]";
}

TEST_F(DataManagerTest, ShortListsArePaddedWithTheFirstRunValuesAndLongerListsStay) {
    const std::string fullSteps = Steps({Flags(4), Flags(2), Flags(12), Flags(16), Flags(6)});
    struct Case {
        std::string stored;
        std::string loaded;  // the record as it is saved next
        // Counted per load and not per list: the first case has four lists to fill up but expects
        // one warning.
        int warnings;
    };
    const Case cases[] = {
        // The issue's record: one sock flag, no wreath steps, nothing for the others but the key.
        {"{\"hangMockData\":{\"decorItems\":[]},\"sockData\":{\"decorItems\":[false]},\"glovesData\":{\"decorItems\":[]"
         "},"
         "\"wreathData\":{\"items\":[]}}",
         Record(Flags(6), "[false,true,true,true,true,true,true,true]", Flags(8), fullSteps), 1},
        // A step of the wreath that is short, the others whole, and false flags kept where they are.
        {Record("[true,false,true,true,true,true]", Flags(8), Flags(8),
                Steps({"[false]", Flags(2), "[]", Flags(16), Flags(6)})),
         Record("[true,false,true,true,true,true]", Flags(8), Flags(8),
                Steps({"[false,true,true,true]", Flags(2), Flags(12), Flags(16), Flags(6)})),
         1},
        // Longer lists and an extra step (a newer game's) stay as they are: nothing to say.
        {Record(Flags(7), "[false,false,false,false,false,false,false,false,false]", Flags(8),
                Steps({Flags(4), Flags(2), Flags(12), Flags(16), Flags(6), "[false]"})),
         Record(Flags(7), "[false,false,false,false,false,false,false,false,false]", Flags(8),
                Steps({Flags(4), Flags(2), Flags(12), Flags(16), Flags(6), "[false]"})),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        world.reset();
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.dataDir = dataDir, .logToFile = false});
        // Removes what the previous case left in the shared folder, so each case starts from its
        // own record alone.
        world->Prefs().DeleteAll();
        world->Prefs().SetString("Data", c.stored);
        Engine::LogCapture log;
        DataManager& data = StartManagers();
        EXPECT_EQ(data.DataStoragee.ToJson(), c.loaded);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "shorter lists"), c.warnings);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        // A short record is repaired, not treated as unreadable, so no copy is set aside.
        EXPECT_FALSE(world->Prefs().HasKey("Data_unreadable"));
    }
}

TEST_F(DataManagerTest, ADataEntryThatIsNotTextIsKeptAsideLikeAnUnreadableRecord) {
    for (const char* prefsFile : {R"({"Data": 42})", R"({"Data": -1.5})"}) {
        SCOPED_TRACE(prefsFile);
        world.reset();
        // Written while no world is open, because the next one reads the file as it opens. The
        // temporary stream closes at the end of this statement, so the text is on disk by then,
        // and truncating also drops the entry kept by the previous case.
        std::ofstream(std::filesystem::path(dataDir) / "prefs.json", std::ios::trunc) << prefsFile;
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.dataDir = dataDir, .logToFile = false});
        // Taken before the managers start, since they replace the entry with the defaults. Using
        // the store's own text for the number avoids guessing how it is formatted.
        std::string number = world->Prefs().GetJsonText("Data");
        Engine::LogCapture log;
        DataManager& data = StartManagers();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_EQ(
            log.Count(Engine::LogLevel::Error, "cannot be read (it holds " + number +
                                                   ", not text); it is kept "
                                                   "under \"Data_unreadable\" and the first-run defaults are used"),
            1);
        EXPECT_EQ(Stored("Data_unreadable"), number);
        EXPECT_EQ(Stored(), DefaultsText());
        EXPECT_EQ(data.DataStoragee.ToJson(), DefaultsText());
    }
}

TEST_F(DataManagerTest, AKeptUnreadableRecordIsNeverReplaced) {
    // Six starts, each finding a broken record: five are kept in order, the sixth is dropped.
    for (int start = 1; start <= 6; ++start) {
        SCOPED_TRACE(start);
        world.reset();
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.dataDir = dataDir, .logToFile = false});
        // The store is not emptied between starts, so the records kept earlier remain and each new
        // one needs the next free name.
        world->Prefs().SetString("Data", "{broken " + std::to_string(start));
        Engine::LogCapture log;
        StartManagers();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        if (start <= 5) EXPECT_TRUE(log.Contains(DataManager::UnreadableKeyName(DataManager::StorageKey::Data, start)));
        else EXPECT_TRUE(log.Contains("it is dropped"));
        EXPECT_EQ(Stored(), DefaultsText());
    }
    // Read after all six starts, so this also shows that later broken records did not overwrite
    // earlier ones.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Stored(DataManager::UnreadableKeyName(DataManager::StorageKey::Data, n)),
                  "{broken " + std::to_string(n));
    // The checks above build the names with the same function and would pass with any naming. This
    // one fixes the actual text of a key.
    EXPECT_EQ(DataManager::UnreadableKeyName(DataManager::StorageKey::Data, 2), "Data_unreadable_2");
    EXPECT_FALSE(world->Prefs().HasKey("Data_unreadable_6"));
}

TEST_F(DataManagerTest, UnreadableTextIsKeptAsideWithOneErrorAndDefaultsAreUsed) {
    // In order: text that is not JSON, an array instead of an object, a record that lacks whole
    // sections, numbers in place of flags, and a wreath step without its list. Lists that are
    // merely empty are not in this group, because they are filled up.
    const std::string cases[] = {
        "{not json",
        "[true,false]",
        "{\"unlockItems\":[],\"sockData\":{\"decorItems\":[true]}}",
        "{\"hangMockData\":{\"decorItems\":[1,0]},\"sockData\":{\"decorItems\":[]},\"glovesData\":{\"decorItems\":[]},"
        "\"wreathData\":{\"items\":[]}}",
        "{\"hangMockData\":{\"decorItems\":[]},\"sockData\":{\"decorItems\":[]},\"glovesData\":{\"decorItems\":[]},"
        "\"wreathData\":{\"items\":[{\"pieces\":[]}]}}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        world.reset();
        world = std::make_unique<Engine::World>(Engine::WorldOptions{.dataDir = dataDir, .logToFile = false});
        // Without this the record kept by the previous case would still hold the first name, and
        // this case's text would go under another one.
        world->Prefs().DeleteAll();
        world->Prefs().SetString("Data", text);
        Engine::LogCapture log;
        DataManager& data = StartManagers();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("Data_unreadable"));
        EXPECT_EQ(Stored("Data_unreadable"), text);
        EXPECT_EQ(Stored(), DefaultsText());
        EXPECT_EQ(data.DataStoragee.ToJson(), DefaultsText());
    }
}

TEST_F(DataManagerTest, UpdateDataUnlocksInTheRunningModesListOrChangesNothing) {
    struct Case {
        DataSOType mode;
        int step;
        int id;
        bool error;
    };
    // Ids and steps count from zero. Glove 7 and id 15 of wreath step 3 are the last valid places.
    // Bear and cooking have no list here, so nothing changes and no error is logged. The failing
    // cases are one past the end of the socks, a negative id, id 2 in a step of two flags, and
    // step 5 where the last is 4.
    const Case cases[] = {
        {DataSOType::SockMode, 0, 3, false},  {DataSOType::GlovesMode, 0, 7, false},
        {DataSOType::HangMock, 0, 0, false},  {DataSOType::WreathMode, 3, 15, false},
        {DataSOType::BearMode, 0, 3, false},  {DataSOType::Cooking, 0, 3, false},
        {DataSOType::SockMode, 0, 8, true},   {DataSOType::HangMock, 0, -1, true},
        {DataSOType::WreathMode, 1, 2, true}, {DataSOType::WreathMode, 5, 0, true},
    };
    DataManager& data = StartManagers();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << static_cast<int>(c.mode) << " step " << c.step << " id " << c.id);
        data.InitSock(8, 0);
        data.InitGloves(8, 0);
        data.InitHangMock(6, 0);
        // The first-run flags are all true, which would hide an unlock. Each step keeps its length
        // and turns false.
        for (auto& step : data.DataStoragee.wreathData.items) step.decorItems.assign(step.decorItems.size(), false);
        DataStorage before = data.DataStoragee;
        // With the entry gone, the stored text compared below can only come from the update
        // itself.
        world->Prefs().DeleteKey("Data");
        // UpdateData receives only the id. It takes the mode and the wreath step from these two
        // fields of the game manager.
        game->curModeType = c.mode;
        game->curIdxSession = c.step;

        Engine::LogCapture log;
        data.UpdateData(c.id);

        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.error ? 1 : 0);
        EXPECT_EQ(Stored(), data.DataStoragee.ToJson());  // rewritten in every case
        // The expected record is the old one with at most one flag set, so comparing it whole also
        // catches a change in any other list.
        DataStorage expected = before;
        if (!c.error) {
            switch (c.mode) {
                case DataSOType::SockMode: expected.sockData.decorItems[c.id] = true; break;
                case DataSOType::GlovesMode: expected.glovesData.decorItems[c.id] = true; break;
                case DataSOType::HangMock: expected.hangMockData.decorItems[c.id] = true; break;
                case DataSOType::WreathMode: expected.wreathData.items[c.step].decorItems[c.id] = true; break;
                default: break;
            }
        }
        EXPECT_EQ(data.DataStoragee, expected);
    }
}

}  // namespace
