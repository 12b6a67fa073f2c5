/*
 * Tests what a sprite takes from its file: its native size, the raster size for a given draw, and
 * the hash of its bytes. It also tests lookup by name in an assets directory. Most tests write
 * small files to a temporary directory and load them through FromFile; lookup by name goes through
 * Load with a World set to that directory. Problems with a file show up as a null sprite or as log
 * lines, which LogCapture counts.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/Sprite.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("pomko-sprite-" + name + "-" + std::to_string(::getpid()));
    // Anything left by an earlier run under the same process id is removed, so a test sees just
    // the files it writes.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Write(const fs::path& file, const std::string& text) {
    // Creates the nested folders a test names, such as sprites/demo.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(Sprite, NativeSizeComesFromTheSvgHeader) {
    struct Case {
        const char* svg;
        Vec2 size;
    };
    // Width and height win over the viewBox, so the first row is 260 x 130 and not 26 x 13.
    // Without them, or with a percentage, the size comes from the viewBox, whose numbers may be
    // separated by spaces or commas.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="260" height="130" viewBox="0 0 26 13"></svg>)", {260, 130}},
        {R"(<svg width='64px' height='32px'></svg>)", {64, 32}},
        {R"(<?xml version="1.0"?><svg viewBox="0 0 500 700"></svg>)", {500, 700}},
        {R"(<svg viewBox="0,0,120,80" height="100%"></svg>)", {120, 80}},
    };
    fs::path dir = FreshDir("native");
    int i = 0;
    for (const Case& c : cases) {
        fs::path file = dir / ("s" + std::to_string(i++) + ".svg");
        Write(file, c.svg);
        auto sprite = Sprite::FromFile("s", file.string());
        ASSERT_NE(sprite, nullptr) << c.svg;
        EXPECT_EQ(sprite->NativeSize(), c.size) << c.svg;
        EXPECT_EQ(sprite->GetFormat(), Sprite::Format::Svg);
    }
}

TEST(Sprite, ACutOffSvgOrOneWithANonNumberSizeIsNamedInOneLine) {
    struct Case {
        const char* svg;
        bool loads;  // false: no size at all (one error); true: a size from the viewBox (one warning)
        const char* why;
    };
    // Common number parsing reads \"nan\" as a value and turns 1e999 into infinity, so a size has
    // to be checked as finite and not merely as parsed. The first row is cut off after its header,
    // which is enough to give it a size.
    const Case cases[] = {
        {R"(<svg width="40" height="20" viewBox="0 0 40 20"><path d="M0 0 L40 )", true, "no closing </svg>"},
        {R"(<svg width="abc" height="20" viewBox="0 0 40 20"></svg>)", true, "width=\"abc\""},
        {R"(<svg width="nan" height="1e999" viewBox="0 0 40 20"></svg>)", true, "height=\"1e999\""},
        {R"(<svg width="nan" height="20"></svg>)", false, "no readable SVG width and height"},
    };
    fs::path dir = FreshDir("odd");
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        fs::path file = dir / ("o" + std::to_string(i++) + ".svg");
        Write(file, c.svg);
        LogCapture log;
        auto sprite = Sprite::FromFile("o", file.string());
        EXPECT_EQ(sprite != nullptr, c.loads);
        auto level = c.loads ? LogLevel::Warning : LogLevel::Error;
        EXPECT_EQ(log.Count(level, file.string()), 1);
        EXPECT_EQ(log.Count(level, c.why), 1);
        // One line in all, together with the two counts above, means the file and the reason stand
        // in the same message, even in the row where both width and height are bad.
        EXPECT_EQ(log.Lines().size(), 1u);
        if (sprite) {
            EXPECT_EQ(sprite->NativeSize(), Vec2(40, 20));
        }
    }
}

// A picture read a slice at a time is checked against the hash of it whole: any way of cutting
// it gives the same hash, blocks of four words or not.
TEST(Sprite, BytesHashedInPiecesHashAsTheyDoWhole) {
    std::vector<unsigned char> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 31 + 7);
    // These are positions, not lengths: {33, 64} gives slices of 33, 31 and 936 bytes, so one ends
    // inside a 32-byte block and the next completes it. {0} and {1000} add an empty slice, which
    // must not change the hash.
    const std::vector<std::vector<size_t>> cuts = {{}, {0}, {1}, {31}, {32}, {33, 64}, {5, 6, 7, 100, 999}, {1000}};
    for (const auto& at : cuts) {
        ByteHasher hasher;
        size_t from = 0;
        for (size_t cut : at) {
            hasher.Add(bytes.data() + from, cut - from);
            from = cut;
        }
        // Adds what follows the last cut; with no cuts this is the whole picture in one call.
        hasher.Add(bytes.data() + from, bytes.size() - from);
        EXPECT_EQ(hasher.Value(), HashBytes(bytes.data(), bytes.size())) << at.size() << " cuts";
    }
    EXPECT_NE(HashBytes(bytes.data(), 999), HashBytes(bytes.data(), 1000));
}

TEST(Sprite, NativeSizeOfAPngIsItsPixelSize) {
    fs::path file = FreshDir("png") / "p.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
    auto sprite = Sprite::FromFile("p", file.string());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->NativeSize(), Vec2(30, 20));
}

TEST(Sprite, SizeBucketsCoverTheRequestWithinOneStep) {
    EXPECT_EQ(Sprite::BucketLength(0), 16);
    EXPECT_EQ(Sprite::BucketLength(16), 16);
    EXPECT_EQ(Sprite::BucketLength(17), 20);
    int previous = 0;
    // Steps of 1.3 percent are much finer than the buckets, so many requests fall into each larger
    // bucket and both of its ends are tried closely.
    for (float px = 1; px <= 4096; px *= 1.013f) {
        int bucket = Sprite::BucketLength(px);
        EXPECT_GE(static_cast<float>(bucket), px);
        // A bucket may exceed the request by about 19 percent plus a pixel for rounding up: 17
        // allows 21.23 and gets 20. Small requests all get the floor of 16.
        EXPECT_LE(static_cast<float>(bucket), std::max(16.0f, px * 1.19f + 1));
        EXPECT_GE(bucket, previous);
        previous = bucket;
    }
    EXPECT_EQ(Sprite::BucketLength(100000), Sprite::kMaxRasterSize);
}

TEST(Sprite, RasterSizeKeepsTheNativeAspect) {
    // No file is needed here, since the raster size follows from the native size of 260 x 130
    // alone.
    Sprite wide("w", "", Sprite::Format::Svg, {260, 130}, "");
    PixelSize size = wide.RasterSize({100, 50});
    EXPECT_GE(size.x, 100);
    EXPECT_EQ(size.y, size.x / 2);
    // A picture drawn squashed (turned about x) is still rasterised for its long side.
    EXPECT_EQ(wide.RasterSize({100, 5}).x, size.x);
}

TEST(Sprite, LoadsByNameAndReportsAMissingOneOnce) {
    fs::path dir = FreshDir("load");
    Write(dir / "sprites" / "demo" / "star.svg", R"(<svg width="50" height="40"></svg>)");
    Log::SetEchoToStderr(false);
    // Load takes no directory, so the World that supplies it has to be built first. The name
    // demo/star then stands for sprites/demo/star.svg below assetsDir.
    World world(WorldOptions{.assetsDir = dir.string(), .dataDir = "", .logToFile = false});
    auto byPath = Sprite::Load("demo/star");
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byPath->NativeSize(), Vec2(50, 40));
    EXPECT_EQ(Sprite::Load("star"), Sprite::Load("star"));
    LogCapture capture;
    EXPECT_EQ(Sprite::Load("demo/none"), nullptr);
    EXPECT_EQ(Sprite::Load("demo/none"), nullptr);
    // The second miss is silent, so code that asks for a missing sprite every frame does not fill
    // the log.
    EXPECT_EQ(capture.Count(LogLevel::Error, "demo/none"), 1);
}

}  // namespace
