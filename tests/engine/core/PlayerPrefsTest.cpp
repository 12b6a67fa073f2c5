#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(PlayerPrefs, ValuesSurviveAReopenWithTheirTypes) {
    auto dir = CoreTest::TempDir("prefs-roundtrip");
    auto file = (fs::path(dir) / "prefs.json").string();
    {
        PlayerPrefs p;
        p.Open(file);
        p.SetInt("count", 3);
        p.SetFloat("volume", 0.5f);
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
    fs::create_directory(file.string() + ".tmp");
    LogCapture log;
    p.SetString("Data", "new");
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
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
    p.SetInt("x", 1);
    EXPECT_TRUE(p.Save());
}

}  // namespace
