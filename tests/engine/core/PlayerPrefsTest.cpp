/*
 * Checks the key-value store through the file it leaves on disk, using a fresh directory for each
 * scenario. Saves write a temporary file next to the real one, so a failed write leaves the old
 * contents alone. With WriteInBackground() the writing moves to another thread, and a failure
 * comes back as a posted call or through Flush(). The other tests open damaged, partly usable and
 * read-only files, and check what is kept, set aside and logged.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the writer thread posts back, kept until the test runs it on its own thread.
struct PostedCalls {
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(fn));
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
    // Takes the calls out under the lock and runs them after releasing it. A call that posts again
    // would otherwise lock the same mutex twice and hang.
    void RunAll() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            now.swap(calls);
        }
        for (auto& fn : now) fn();
    }
    // The returned function holds a pointer to this object, so it must not be called once this
    // object is gone.
    std::function<void(std::function<void()>)> Poster() {
        return [this](std::function<void()> fn) { Post(std::move(fn)); };
    }
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
};

TEST(PlayerPrefs, ValuesSurviveAReopenWithTheirTypes) {
    auto dir = CoreTest::TempDir("prefs-roundtrip");
    auto file = (fs::path(dir) / "prefs.json").string();
    {
        PlayerPrefs p;
        p.Open(file);
        p.SetInt("count", 3);
        p.SetFloat("volume", 0.5f);
        // Text that happens to be JSON stays a string, and reads back character for character.
        p.SetString("Data", "{\"a\":1}");
        ASSERT_TRUE(p.Save());
    }
    PlayerPrefs p;
    p.Open(file);
    EXPECT_EQ(p.GetInt("count"), 3);
    EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.5f);
    EXPECT_EQ(p.GetString("Data"), "{\"a\":1}");
    EXPECT_EQ(p.GetInt("volume", -1), -1);  // another type reads as the fallback
    p.DeleteKey("count");
    EXPECT_FALSE(p.HasKey("count"));
}

TEST(PlayerPrefs, InterruptedWriteLeavesThePreviousFileIntact) {
    auto dir = CoreTest::TempDir("prefs-interrupted");
    auto file = fs::path(dir) / "prefs.json";
    PlayerPrefs p;
    p.Open(file.string());
    p.SetString("Data", "kept");
    ASSERT_TRUE(p.Save());
    std::string before = ReadFile(file);

    // A crash in the middle of the next write leaves a half-written temporary file behind.
    std::ofstream(file.string() + ".tmp") << "{\"Data\": \"hal";
    PlayerPrefs reopened;
    reopened.Open(file.string());
    EXPECT_EQ(reopened.GetString("Data"), "kept");

    // A write that cannot complete reports failure and leaves the old file as it was.
    fs::remove(file.string() + ".tmp");
    // A directory with the temporary file's name keeps that file from being opened, so the save
    // fails before the real file is touched.
    fs::create_directory(file.string() + ".tmp");
    LogCapture log;
    p.SetString("Data", "new");
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(PlayerPrefs, BackgroundSavesLeaveTheNewestStoreOnDisk) {
    auto dir = CoreTest::TempDir("prefs-background");
    auto file = fs::path(dir) / "prefs.json";
    PostedCalls posted;
    {
        PlayerPrefs p;
        p.Open(file.string());
        p.WriteInBackground(posted.Poster());
        // The saves may come faster than the disk takes them, so only the last value, 49, is
        // checked. Save() returns true and the store is clean as soon as the write is handed over.
        for (int i = 0; i < 50; ++i) {
            p.SetInt("n", i);
            EXPECT_TRUE(p.Save());
            EXPECT_FALSE(p.Dirty());
        }
        // Waits for the writer; without it the file could still hold an older value.
        p.Flush();
        EXPECT_EQ(ReadFile(file), R"({"n":49})");
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        // The store's end waits for a save still on its way.
        p.SetString("Data", "last");
        p.Save();
    }
    // The block has ended and the store with it, so the last save is on disk without a Flush().
    // "Data" comes before "n" although it was set later.
    EXPECT_EQ(ReadFile(file), R"({"Data":"last","n":49})");
    // Writes that succeed post nothing back.
    EXPECT_EQ(posted.Count(), 0u);
}

TEST(PlayerPrefs, AFailedBackgroundWriteIsReportedOnTheStoresThreadAndLeavesItDirty) {
    struct Case {
        const char* name;
        bool flush;  // reported by Flush() rather than by the call posted back
    };
    for (const Case& c : {Case{"posted back", false}, Case{"flushed", true}}) {
        SCOPED_TRACE(c.name);
        auto dir = CoreTest::TempDir("prefs-background-fails");
        auto file = fs::path(dir) / "prefs.json";
        auto tmp = fs::path(file.string() + ".tmp");
        PlayerPrefs p;
        p.Open(file.string());
        p.SetString("Data", "kept");
        ASSERT_TRUE(p.Save());
        const std::string before = ReadFile(file);
        PostedCalls posted;
        p.WriteInBackground(posted.Poster());
        fs::create_directory(tmp);  // the writer cannot make its temporary file
        LogCapture log;
        p.SetString("Data", "new");
        // True only means that the save was handed over; the failure shows up later.
        EXPECT_TRUE(p.Save());
        if (c.flush) {
            p.Flush();
        } else {
            // Polls for at least 20 seconds in all before giving up, as there is no telling when
            // the writer gets to the save.
            for (int i = 0; i < 20000 && posted.Count() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_EQ(posted.Count(), 1u);
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the writer thread logs nothing itself";
        }
        // In the flushed case the failure is already reported, so running whatever was posted must
        // not log it again. The count below is 1 either way.
        posted.RunAll();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "could not be written to " + file.string()), 1);
        EXPECT_TRUE(p.Dirty());
        EXPECT_EQ(ReadFile(file), before);

        // Once the disk takes it again, the next save writes what the failed one held.
        fs::remove(tmp);
        // No value is set again before this save: the store still holds "new" and is dirty, which
        // is enough to have it written.
        EXPECT_TRUE(p.Save());
        p.Flush();
        EXPECT_EQ(ReadFile(file), R"({"Data":"new"})");
        EXPECT_FALSE(p.Dirty());
    }
}

TEST(PlayerPrefs, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    auto dir = CoreTest::TempDir("prefs-corrupt");
    auto file = fs::path(dir) / "prefs.json";
    std::ofstream(file) << "{not json";
    LogCapture log;
    PlayerPrefs p;
    p.Open(file.string());
    EXPECT_FALSE(p.HasKey("Data"));
    EXPECT_EQ(log.Count(LogLevel::Error, "set aside"), 1);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadFile(file.string() + ".corrupt"), "{not json");
    // The store stays usable after the bad file was moved away.
    p.SetInt("x", 1);
    EXPECT_TRUE(p.Save());
}

TEST(PlayerPrefs, EntriesOfOtherKindsAreSetAsideAndTheRestIsKeptAndWrittenCompact) {
    // Nested deep enough to overflow a recursive writer's stack many times over.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    struct Case {
        std::string name;
        std::string file;
        std::string keptAfter;  // the file as written back; "" when the whole file was unreadable
    };
    // Strings and numbers are kept; objects, lists, booleans and null are dropped. 5000000000 does
    // not fit a 32-bit int but stays in the file as a number. 1e400 is too large even for a
    // double, and makes the whole file unreadable just as the invalid UTF-8 does.
    const Case cases[] = {
        {"deep nesting", "{\"Data\":\"kept\",\"deep\":" + deep + ",\"n\":3}", R"({"Data":"kept","n":3})"},
        {"objects and lists", R"({"a":{"b":[1,2]},"list":[true],"f":0.5,"s":"x"})", R"({"f":0.5,"s":"x"})"},
        {"true, false and null", R"({"t":true,"nothing":null,"i":-7})", R"({"i":-7})"},
        {"huge numbers", R"({"big":1e300,"int":5000000000,"neg":-5000000000,"nested":[[1]]})",
         R"({"big":1e+300,"int":5000000000,"neg":-5000000000})"},
        {"out of range", R"({"x":1e400})", ""},
        {"invalid UTF-8", "{\"s\":\"\xff\xfe\"}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = CoreTest::TempDir("prefs-kinds");
        auto file = fs::path(dir) / "prefs.json";
        // Binary mode puts the bytes on disk unchanged, so the set-aside copy can be compared with
        // them exactly.
        std::ofstream(file, std::ios::binary) << c.file;
        LogCapture log;
        PlayerPrefs p;
        p.Open(file.string());
        // One error for each file, however many entries were dropped: "objects and lists" loses
        // two and still logs once.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "set aside as " + file.string() + ".corrupt"), 1);
        EXPECT_EQ(ReadFile(file.string() + ".corrupt"), c.file);  // kept for a person to look at
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        if (c.keptAfter.empty()) {
            // Nothing could be kept, so the file has been moved away and opening writes no new
            // one.
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        EXPECT_EQ(ReadFile(file), c.keptAfter);
        // What is kept reads back, and numbers out of an int's range are not passed off as ints.
        EXPECT_EQ(p.GetInt("int", -1), -1);
        // 1e300 is far above the largest float, about 3.4e38, so the fallback is returned. Cases
        // without these keys give -1 as well, so the checks fit them all.
        EXPECT_EQ(p.GetFloat("big", -1), -1);
        ASSERT_TRUE(p.Save());
        EXPECT_EQ(ReadFile(file), c.keptAfter);
        // The file was already rewritten without the dropped entries, so opening it again finds
        // nothing to report.
        LogCapture again;
        PlayerPrefs reopened;
        reopened.Open(file.string());
        EXPECT_EQ(again.Count(LogLevel::Error), 0);
    }
}

TEST(PlayerPrefs, AReadOnlyStoreReadsTheFileAndNeverWritesIt) {
    auto dir = CoreTest::TempDir("prefs-readonly");
    auto file = fs::path(dir) / "prefs.json";
    const std::string text = R"({"Data":"old","list":[1]})";
    std::ofstream(file) << text;
    LogCapture log;
    PlayerPrefs p;
    p.OpenReadOnly(file.string());
    EXPECT_EQ(p.GetString("Data"), "old");
    EXPECT_FALSE(p.HasKey("list"));
    // The list is dropped from memory and logged here too, but no set-aside copy is made.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    p.SetString("Data", "new");
    // Save() reports success although nothing is written, so callers need not treat a read-only
    // store differently.
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
}

}  // namespace
