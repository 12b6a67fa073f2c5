/*
 * Checks BodySink, which collects an answer's bytes up to a cap, and Conclude, which turns the
 * sink and the transport's outcome into an HttpResponse. With a destination path the bytes reach
 * that name only on success; otherwise the old file stays. The directory listings prove that no
 * temporary file is left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/net/BodySink.h"

using namespace Engine::Net;
namespace fs = std::filesystem;

namespace {
fs::path FreshDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / ("pomko_sink_" + std::string(name) + std::to_string(::getpid()));
    // Clears what an earlier run may have left, since the tests count the files in this directory.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}
// A file that is missing reads as an empty string, so comparing with the old content also proves
// that it still exists.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(BodySink, FileAppearsOnlyWhenWholeAndReplacesTheOldOne) {
    fs::path dir = FreshDir("whole");
    fs::path dest = dir / "video.mp4";
    std::ofstream(dest) << "old";
    {
        BodySink sink(100, dest.string(), 1);
        ASSERT_TRUE(sink.Write("new ", 4));
        ASSERT_TRUE(sink.Write("data", 4));
        // The bytes written so far must not show under the final name before Conclude has accepted
        // the answer.
        EXPECT_EQ(Read(dest), "old");
        HttpResponse r = Conclude(sink, HttpResult::Success, 200, "");
        EXPECT_EQ(r.result, HttpResult::Success);
        EXPECT_EQ(r.filePath, dest.string());
    }
    EXPECT_EQ(Read(dest), "new data");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(BodySink, FailuresLeaveTheOldFileAndNoTemporaryFile) {
    struct Case {
        const char* name;
        std::string body;
        HttpResult transport;
        long status;
        HttpResult expected;
    } cases[] = {
        {"oversized", std::string(101, 'x'), HttpResult::Success, 200, HttpResult::DataProcessingError},
        {"truncated", "half", HttpResult::ConnectionError, 200, HttpResult::ConnectionError},
        {"not found", "<html>", HttpResult::Success, 404, HttpResult::ProtocolError},
    };
    for (const Case& c : cases) {
        fs::path dir = FreshDir("fail");
        fs::path dest = dir / "icon.png";
        std::ofstream(dest) << "old";
        {
            BodySink sink(100, dest.string(), 7);
            // The return value is left alone because the oversized body is refused here; Conclude
            // has to report it.
            sink.Write(c.body.data(), c.body.size());
            HttpResponse r = Conclude(sink, c.transport, c.status, "Transferred a partial file");
            EXPECT_EQ(r.result, c.expected) << c.name;
            EXPECT_TRUE(r.filePath.empty()) << c.name;
        }
        // Checked after the sink's scope has ended, so anything its destructor does is included.
        EXPECT_EQ(Read(dest), "old") << c.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << c.name;
    }
}

// This sink keeps the answer in memory. Exactly 10 bytes are allowed, and the 11th is refused
// without being added. Conclude then fails the answer despite status 200, and the 10 bytes kept do
// not reach the response.
TEST(BodySink, CapIsCheckedBeforeBytesAreKept) {
    BodySink sink(10, "", 1);
    EXPECT_TRUE(sink.Write("0123456789", 10));
    EXPECT_FALSE(sink.Write("x", 1));
    EXPECT_TRUE(sink.CapExceeded());
    EXPECT_EQ(sink.Body().size(), 10u);
    HttpResponse r = Conclude(sink, HttpResult::Success, 200, "");
    EXPECT_EQ(r.result, HttpResult::DataProcessingError);
    EXPECT_TRUE(r.body.empty());
    EXPECT_EQ(r.error, "answer larger than 10 bytes");
}
