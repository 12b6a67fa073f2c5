/*
 * Checks the log file on disk: how runs are rotated, how its size is capped and how long texts are
 * shortened. The log is shared by the whole process, so the test sets the file itself and reads it
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogFile, KeepsThisRunAndTheOneBeforeAndStopsAtItsCap) {
    Log::SetEchoToStderr(false);
    fs::path dir = CoreTest::TempDir("log-file");
    fs::path file = fs::path(dir) / "log.txt";
    // Each SetFile() on the same path begins a new run: the second moves to log.1.txt when the
    // third begins, and the first is dropped.
    for (const char* run : {"first", "second", "third"}) {
        Log::SetFile(file.string());
        Log::Info(std::string("run ") + run);
    }
    Log::SetFile("");
    EXPECT_EQ(ReadFile(file), "[info] run third\n");
    EXPECT_EQ(ReadFile(fs::path(dir) / "log.1.txt"), "[info] run second\n");
    EXPECT_FALSE(fs::exists(fs::path(dir) / "log.2.txt"));

    Log::SetFile(file.string(), 5000);
    Log::Info(std::string(20'000'000, 'q'));  // a long line is cut, not copied whole
    // These lines come to 3090 bytes, so they reach the cap only together with the shortened line
    // before them.
    for (int i = 0; i < 200; ++i) Log::Info("line " + std::to_string(i));
    Log::SetFile("");
    std::string text = ReadFile(file);
    EXPECT_LT(text.size(), 5000u + 200u);
    EXPECT_NE(text.find("(20000000 bytes)"), std::string::npos);
    EXPECT_NE(text.find("The log file is full (5000 bytes)"), std::string::npos);
    EXPECT_EQ(text.find("line 199"), std::string::npos);
}

TEST(LogFile, AnExcerptKeepsWholeCharactersAndSaysHowLongTheTextWas) {
    EXPECT_EQ(Log::Excerpt("short", 10), "short");
    EXPECT_EQ(Log::Excerpt("abcdefghij", 4), "abcd... (10 bytes)");
    // The limit of 3 falls inside the first two-byte character, so the cut moves back to 2 bytes.
    EXPECT_EQ(Log::Excerpt("ab\xC3\xA9\xC3\xA9", 3), "ab... (6 bytes)");  // not half of an é
}

}  // namespace
