/*
 * These tests pin down how rasterised sprites are kept on disk, made by workers and handed to
 * draws. The fixture writes one small SVG into a temporary data folder and starts a world on it;
 * starting the world again on the same folder stands for the next run of the game, so what
 * survives must have come from files. Asynchronous tests follow one path: render, ask and get
 * nothing yet, wait for the workers, run a frame so the result is delivered, then render and ask
 * again. The last test needs no world and checks pictures that are filled with one colour.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/RasterCache.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/TextureCache.h"
#include "engine/draw/TextureUpload.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The view is 4:3, so 128x96, 40x30 and 100x75 keep its aspect, while 1600x1400 stretches it. The
// circle leaves the corners empty, which the tests that alter a corner pixel rely on.
constexpr const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">)"
    R"(<circle cx="30" cy="24" r="20" fill="#d94040" stroke="#2b2233" stroke-width="3"/></svg>)";
constexpr size_t kHeaderBytes = 40;  // the entry header; the pixel hash is its last 8 bytes

// Gives an empty string for a file that cannot be opened, because the stream iterator then starts
// at its end.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The temporary stream is closed at the end of its statement, so the
// bytes can be read back on the next line.
void WriteAll(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A missing surface or a different size counts as not the same, so callers may pass a null result
// straight in. The surfaces passed in stay the caller's to free.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return false;
    // The two may come in different pixel formats, so both are brought to the same four bytes per
    // pixel before the bytes are compared.
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    bool same = true;
    // Rows are compared one by one because the pitch may hold padding after the last pixel, and
    // padding bytes need not match.
    for (int y = 0; y < a->h && same; ++y)
        same = std::memcmp(static_cast<Uint8*>(ca->pixels) + y * ca->pitch,
                           static_cast<Uint8*>(cb->pixels) + y * cb->pitch, static_cast<size_t>(a->w) * 4) == 0;
    SDL_FreeSurface(ca);
    SDL_FreeSurface(cb);
    return same;
}

// Owns the temporary folder and the current world. The sprite and the cache pointer are replaced
// together with the world, so a test must use the members after a restart and not copies taken
// before it.
class RasterCacheTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart, and a folder left by an
    // earlier run is removed first. The picture must be on disk before StartWorld, which loads it.
    void SetUp() override {
        Log::SetEchoToStderr(false);
        root = fs::temp_directory_path() / ("pomko-rastercache-" + std::to_string(::getpid()));
        fs::remove_all(root);
        WriteAll(root / "assets" / "sprites" / "test" / "picture.svg", kPicture);
        StartWorld();
    }
    void TearDown() override {
        // The world goes first, so that its cache is gone before the folder it writes to is
        // removed.
        world.reset();
        fs::remove_all(root);
    }
    // A new world, as a new start of the game on the same data folder.
    void StartWorld(const std::string& folder = "keep") {
        // The old world is destroyed before the new one is built; assigning alone would build the
        // new one while the old still lived. The files under the root are left alone, which is
        // what makes this a restart.
        world.reset();
        world = std::make_unique<World>(
            WorldOptions{.assetsDir = (root / "assets").string(), .dataDir = "", .logToFile = false});
        cache = &world->System<RasterCache>();
        // With an empty name SetFolder is not called, which the tests use to run without kept
        // files.
        if (!folder.empty()) cache->SetFolder((root / folder).string());
        sprite = Sprite::Load("test/picture");
    }
    // Counts picture entries only: the start list lives in the same folder but has another
    // extension. A folder not yet made gives an empty result.
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> out;
        if (fs::exists(root / "keep"))
            for (auto& e : fs::directory_iterator(root / "keep"))
                if (e.path().extension() == ".px") out.push_back(e.path());
        return out;
    }
    // The reference the tests compare with, made on the calling thread by RasteriseNow. The caller
    // frees it; the error text is dropped, since a null result already fails SamePixels.
    SDL_Surface* Fresh(PixelSize size) const {
        std::string error;
        return sprite->RasteriseNow(size, error);
    }
    // The kept entry of the one picture made so far.
    fs::path OnlyEntry() {
        // Entries may still be on their way to disk when a picture is returned, so the folder is
        // looked at only after the wait.
        cache->WaitForWorkers();
        auto entries = Entries();
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is
        // recorded here and an empty path is returned for the caller to check.
        EXPECT_EQ(entries.size(), 1u);
        return entries.empty() ? fs::path() : entries[0];
    }

    fs::path root;
    std::unique_ptr<World> world;
    // Owned by the world, and dangling once that world is reset.
    RasterCache* cache = nullptr;
    std::shared_ptr<Sprite> sprite;
    LogCapture log;
};

TEST_F(RasterCacheTest, ALaterStartReadsTheKeptPictureInsteadOfRasterising) {
    SDL_Surface* first = sprite->Rasterise({128, 96});
    fs::path entry = OnlyEntry();
    ASSERT_FALSE(entry.empty());
    SDL_Surface* fresh = Fresh({128, 96});
    EXPECT_TRUE(SamePixels(first, fresh));
    // Pixels of our own, with a hash that fits them: only a read of the entry can give them back.
    std::string bytes = ReadAll(entry);
    // The pixels are the tail of the entry: 128 x 96 x 4 = 49152 bytes, whatever the length of the
    // header and name before them.
    size_t pixelsAt = bytes.size() - 128 * 96 * 4;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(pixelsAt), bytes.end(), '\x7f');
    uint64_t hash = HashBytes(bytes.data() + pixelsAt, bytes.size() - pixelsAt);
    // The hash goes into bytes 32 to 39. Without this the changed pixels would be taken for damage
    // and the picture made again.
    std::memcpy(bytes.data() + kHeaderBytes - 8, &hash, 8);
    WriteAll(entry, bytes);

    StartWorld();
    SDL_Surface* kept = sprite->Rasterise({128, 96});
    ASSERT_NE(kept, nullptr);
    // A rasterised picture is empty in this corner, so 0x7f can only come from the altered file.
    // All four bytes of a pixel were set alike, so the channel order does not matter.
    EXPECT_EQ(static_cast<Uint8*>(kept->pixels)[0], 0x7f);
    EXPECT_EQ(Entries().size(), 1u);
    for (SDL_Surface* s : {first, fresh, kept}) SDL_FreeSurface(s);
}

TEST_F(RasterCacheTest, ADamagedEntryIsIgnoredAndMadeAgain) {
    struct Case {
        const char* what;
        void (*damage)(std::string& bytes);
        // Whether the log must say that the entry is damaged; the picture has to come out right
        // either way.
        bool warned;
    };
    const Case cases[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 1); }, true},
        {"longer", [](std::string& b) { b += "xx"; }, true},
        {"only half a header", [](std::string& b) { b.resize(20); }, true},
        {"empty", [](std::string& b) { b.clear(); }, true},
        {"a pixel changed", [](std::string& b) { b[b.size() - 5] ^= 0x55; }, true},
        {"another magic", [](std::string& b) { b[0] = 'X'; }, true},
        // A header announcing a huge picture in a small file is refused before anything is made.
        {"a huge size announced",
         [](std::string& b) {
             // The two sides sit at bytes 8 and 12. 4096 x 4096 x 4 would need 67108864 bytes of
             // pixels, while this entry holds 40 x 30 x 4 = 4800.
             uint32_t side = 4096;
             std::memcpy(b.data() + 8, &side, 4);
             std::memcpy(b.data() + 12, &side, 4);
         },
         true},
        // Another SVG text: not damage, the picture is simply made again from the new text.
        {"made from another text", [](std::string& b) { b[24] ^= 1; }, false},
    };
    SDL_Surface* fresh = Fresh({40, 30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty folder for each case, so that OnlyEntry finds this case's file and not one left
        // by the case before.
        fs::remove_all(root / "keep");
        StartWorld();
        SDL_FreeSurface(sprite->Rasterise({40, 30}));
        fs::path entry = OnlyEntry();
        std::string good = ReadAll(entry);
        std::string bad = good;
        c.damage(bad);
        WriteAll(entry, bad);

        // A new world has no picture in memory, so the request below has to go to the altered
        // file.
        StartWorld();
        // Cleared so that the counts below cover this case alone and not the warning of an earlier
        // one.
        log.Clear();
        SDL_Surface* again = sprite->Rasterise({40, 30});
        EXPECT_TRUE(SamePixels(again, fresh));
        SDL_FreeSurface(again);
        EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged"), c.warned ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        cache->WaitForWorkers();
        // The comparison is byte for byte at the same path, so an entry must depend on nothing
        // that changes between runs, such as the time.
        EXPECT_EQ(ReadAll(entry), good);  // rewritten whole
    }
    SDL_FreeSurface(fresh);
}

TEST_F(RasterCacheTest, TheFolderKeepsAtMostItsBoundDroppingTheLongestUnused) {
    // 40 + 12 + 30000 = 30052 bytes for the 100x75 picture. The bound below is two and a half of
    // these, 75130: the entries of widths 101 and 102 take 61004 together, and a third would bring
    // them to 91056.
    const uint64_t oneEntry = kHeaderBytes + std::string("test/picture").size() + 100 * 75 * 4;
    cache->SetFolder((root / "keep").string(), oneEntry * 2 + oneEntry / 2);
    for (int w : {100, 101, 102}) {
        SDL_FreeSurface(sprite->Rasterise({w, 75}));
        // Waiting inside the loop makes the entries land one after another, so which is the
        // longest unused is settled.
        cache->WaitForWorkers();
    }
    uint64_t total = 0;
    for (auto& e : Entries()) total += fs::file_size(e);
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_LE(total, oneEntry * 2 + oneEntry / 2 + 8);
    // The newest stays: a new start reads it without rasterising (no new entry, none dropped).
    auto before = Entries();
    StartWorld();
    // StartWorld sets the folder without this bound, so it has to be given again.
    cache->SetFolder((root / "keep").string(), oneEntry * 2 + oneEntry / 2);
    SDL_FreeSurface(sprite->Rasterise({102, 75}));
    cache->WaitForWorkers();
    EXPECT_EQ(Entries(), before);
}

TEST_F(RasterCacheTest, AsyncDrawsWaitForTheWorkerAndAreHeldBackMeanwhile) {
    StartWorld("");  // no data folder: everything in memory
    cache->SetAsyncDraws(true);
    // A draw is opened by Render, filled by RasteriseForDraw and closed by EndDraw, whose result
    // tells whether it may be shown.
    world->Render();
    bool pending = false;
    // Null together with pending means the picture was handed to a worker, not that it failed.
    EXPECT_EQ(sprite->RasteriseForDraw({64, 48}, pending), nullptr);
    EXPECT_TRUE(pending);
    EXPECT_FALSE(cache->EndDraw(1920, 1080));  // held: a piece is missing
    EXPECT_EQ(cache->PendingInLastDraw(), 1);
    EXPECT_FALSE(cache->DrawWanted());  // nothing new to show until the picture arrives
    cache->WaitForWorkers();
    world->Frame(1.0 / 60);  // the result arrives through the world's post queue
    EXPECT_TRUE(cache->DrawWanted());
    world->Render();
    SDL_Surface* drawn = sprite->RasteriseForDraw({64, 48}, pending);
    EXPECT_FALSE(pending);
    SDL_Surface* fresh = Fresh({64, 48});
    EXPECT_TRUE(SamePixels(drawn, fresh));
    EXPECT_TRUE(cache->EndDraw(1920, 1080));
    // The frame recorded is that of the draw just accepted; the held one before it does not count.
    EXPECT_EQ(cache->FirstWholePictureFrame(), world->GetTime().frameCount);
    EXPECT_TRUE(Entries().empty());
    SDL_FreeSurface(drawn);
    SDL_FreeSurface(fresh);
}

// A picture that takes the rasteriser a while: many stroked circles.
std::string BusyPicture() {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)";
    // The steps 37 and 61 share no factor with 100, so the centres scatter over the view and the
    // first hundred differ. The radii run from 5 to 24, and the text is the same on each run.
    for (int i = 0; i < 150; ++i)
        svg += "<circle cx=\"" + std::to_string(i * 37 % 100) + "\" cy=\"" + std::to_string(i * 61 % 100) + "\" r=\"" +
               std::to_string(5 + i % 20) + "\" fill=\"#4080c0\" stroke=\"#2b2233\" stroke-width=\"1.5\"/>";
    return svg + "</svg>";
}

// A held draw is drawn again once everything it waited for is there, not at each picture that
// arrives: every draw held back costs a GL driver a queued frame until one is shown.
TEST_F(RasterCacheTest, AHeldDrawWaitsForAllItsPicturesNotTheFirstToArrive) {
    WriteAll(root / "assets" / "sprites" / "test" / "busy.svg", BusyPicture());
    StartWorld("");
    cache->SetAsyncDraws(true);
    auto busy = Sprite::Load("test/busy");
    ASSERT_NE(busy, nullptr);
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    world->Render();
    bool pending = false;
    EXPECT_EQ(sprite->RasteriseForDraw({64, 48}, pending), nullptr);
    // 2048x1024 is 2:1 while the view is square. One piece means one slow job, so the quick
    // picture has time to arrive first.
    EXPECT_EQ(busy->RasteriseForDraw({2048, 1024}, pending), nullptr);  // stretched: made in one piece
    EXPECT_FALSE(cache->EndDraw(1920, 1080));
    // The time limit keeps a worker that never finishes from hanging the test; the counts after
    // the loop then fail.
    while (cache->InFlightCount() > 0 && Clock::now() - start < std::chrono::seconds(20)) {
        world->Frame(1.0 / 60);
        double held = std::chrono::duration<double>(Clock::now() - start).count();
        // The quick one is there and the busy one is not (checked well inside the hold's limit).
        if (cache->ReadyCount() == 1 && cache->InFlightCount() == 1 && held < RasterCache::kHoldSeconds * 0.8) {
            EXPECT_FALSE(cache->DrawWanted());
        }
        // Frames at the game's pace: a picture made ahead waits kReadyFrames frames for its draw,
        // which a loop of frames with no wait would run through before a slow picture is made.
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    world->Frame(1.0 / 60);
    EXPECT_EQ(cache->ReadyCount(), 2u);
    EXPECT_TRUE(cache->DrawWanted());
}

// A sprite pulsing before it has any texture: each frame's size would be stale when it arrived.
TEST_F(RasterCacheTest, ADrawWithoutATextureTakesThePictureOfANearbySizeNotANewOne) {
    StartWorld("");
    cache->SetAsyncDraws(true);
    world->Render();
    bool pending = false;
    EXPECT_EQ(sprite->RasteriseForDraw({64, 48}, pending), nullptr);
    // 70x52 is near enough to the 64x48 already being made, so it waits for that one and only one
    // job is in flight.
    EXPECT_EQ(sprite->RasteriseForDraw({70, 52}, pending), nullptr);
    EXPECT_TRUE(pending);
    EXPECT_EQ(cache->InFlightCount(), 1u);
    EXPECT_EQ(sprite->RasteriseForDraw({70, 52}, pending, true), nullptr);  // a stand-in is drawn: exact
    EXPECT_EQ(sprite->RasteriseForDraw({200, 150}, pending), nullptr);      // too far: its own
    // The three jobs are 64x48, the exact 70x52 and 200x150.
    EXPECT_EQ(cache->InFlightCount(), 3u);
    EXPECT_FALSE(cache->EndDraw(1920, 1080));
    cache->WaitForWorkers();
    world->Frame(1.0 / 60);
    EXPECT_TRUE(cache->DrawWanted());
    world->Render();
    // Size asked for, then size expected. 72x54 was never requested, so it is given the 64x48
    // picture rather than starting another job.
    const std::pair<PixelSize, PixelSize> draws[] = {
        {{70, 52}, {70, 52}}, {{72, 54}, {64, 48}}, {{200, 150}, {200, 150}}};
    for (auto [wanted, made] : draws) {
        SDL_Surface* drawn = sprite->RasteriseForDraw(wanted, pending);
        ASSERT_NE(drawn, nullptr);
        EXPECT_FALSE(pending);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((PixelSize{drawn->w, drawn->h}), made);
        SDL_FreeSurface(drawn);
    }
}

TEST_F(RasterCacheTest, TheNextStartMakesTheFirstWholePictureAhead) {
    cache->SetAsyncDraws(true);
    bool pending = false;
    // The first round only starts the job, so its draw is held; the second finds the picture and
    // is the first whole one, from which the start list is written.
    for (bool whole : {false, true}) {
        world->Render();
        SDL_FreeSurface(sprite->RasteriseForDraw({90, 68}, pending));
        EXPECT_EQ(cache->EndDraw(800, 600), whole);
        cache->WaitForWorkers();
        world->Frame(1.0 / 60);
    }
    cache->WaitForWorkers();
    ASSERT_TRUE(fs::exists(root / "keep" / "start_800x600.list"));

    StartWorld();
    cache->SetAsyncDraws(true);
    EXPECT_EQ(cache->PrefetchStartPictures(1024, 768), 0);  // another screen: another list
    // The list is chosen by the screen size given to EndDraw, and it names the single picture that
    // draw used.
    EXPECT_EQ(cache->PrefetchStartPictures(800, 600), 1);
    cache->WaitForWorkers();
    world->Frame(1.0 / 60);
    EXPECT_EQ(cache->ReadyCount(), 1u);
    world->Render();
    SDL_Surface* drawn = sprite->RasteriseForDraw({90, 68}, pending);
    EXPECT_FALSE(pending);
    EXPECT_NE(drawn, nullptr);
    EXPECT_TRUE(cache->EndDraw(800, 600));
    SDL_FreeSurface(drawn);
}

TEST_F(RasterCacheTest, ALargePictureMadeInBandsOnTheWorkersIsTheOneMadeHereAndIsKept) {
    std::string big = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="-50 0 400 300">)";
    for (int i = 0; i < 12; ++i)
        big += "<circle cx=\"" + std::to_string(i * 30) + "\" cy=\"" + std::to_string(i * 25) +
               "\" r=\"40\" fill=\"#d94040\" stroke=\"#2b2233\" stroke-width=\"4\"/>";
    WriteAll(root / "assets" / "sprites" / "test" / "big.svg", big + "</svg>");
    StartWorld();
    auto picture = Sprite::Load("test/big");
    ASSERT_NE(picture, nullptr);
    const PixelSize size{2000, 1500};
    // 2000x1500 is the 400x300 view five times over, so the aspect fits and the picture may be
    // cut. The view starts at x = -50, so bands that lost that offset would show up in the
    // comparison.
    ASSERT_EQ(picture->Bands(size), Sprite::kMaxBands);
    cache->SetAsyncDraws(true);
    bool pending = false;
    world->Render();
    EXPECT_EQ(picture->RasteriseForDraw(size, pending), nullptr);
    EXPECT_TRUE(pending);
    cache->WaitForWorkers();
    world->Frame(1.0 / 60);
    world->Render();
    SDL_Surface* banded = picture->RasteriseForDraw(size, pending);
    EXPECT_FALSE(pending);
    std::string error;
    SDL_Surface* here = picture->RasteriseNow(size, error);
    EXPECT_TRUE(SamePixels(banded, here));
    // The bands are joined before they are kept: one entry, not one for each band.
    ASSERT_EQ(Entries().size(), 1u);

    StartWorld();
    SDL_Surface* kept = Sprite::Load("test/big")->Rasterise(size);
    EXPECT_TRUE(SamePixels(kept, here));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    for (SDL_Surface* s : {banded, here, kept}) SDL_FreeSurface(s);
}

// A worker's picture is kept whether its copy waits for the writer or, being larger than the
// copies may hold, the worker writes it itself.
TEST_F(RasterCacheTest, AWorkersPictureIsKeptWhetherItsCopyWaitsForTheWriterOrTheWorkerWritesIt) {
    const PixelSize sizes[] = {{128, 96}, {1600, 1400}};
    // Guards the test itself: 8960000 bytes must exceed the backlog, or both sizes would take the
    // same route to disk.
    ASSERT_GT(uint64_t{1600} * 1400 * 4, RasterCache::kWriteBacklogBytes);
    for (PixelSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_EQ(sprite->Bands(size), 1) << "one worker makes it whole";
        cache->Prefetch(*sprite, size);
    }
    cache->WaitForWorkers();
    EXPECT_EQ(Entries().size(), 2u);
    StartWorld();
    for (PixelSize size : sizes) {
        SDL_Surface* kept = sprite->Rasterise(size);
        SDL_Surface* fresh = Fresh(size);
        EXPECT_TRUE(SamePixels(kept, fresh));
        SDL_FreeSurface(kept);
        SDL_FreeSurface(fresh);
    }
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// A software renderer drawing into a picture large enough for the tests' textures.
struct SoftwareScreen {
    // The order of the members matters: the renderer is made on the target, so the target has to
    // be initialised first. The destructor goes the other way round.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 2048, 2048, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ~SoftwareScreen() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // What a texture of this renderer shows, drawn whole without blending.
    SDL_Surface* Shown(SDL_Texture* texture) const {
        int w = 0, h = 0;
        if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return nullptr;
        SDL_Rect at{0, 0, w, h};
        SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        // With blending on, translucent pixels would mix with what an earlier call left on the
        // target. The texture keeps this mode afterwards.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, shown->pixels, shown->pitch);
        return shown;
    }
};

// A large picture reaches its draw as where it is kept, to go up to its texture from the file, on
// the start that makes it and on the next, which reads it: it is never whole in memory beside its
// texture. A small one comes in memory.
TEST_F(RasterCacheTest, ALargePictureComesToItsDrawFromTheFolderNotWholeInMemory) {
    const PixelSize small{128, 96}, large{1600, 1400};
    // 49152 bytes on one side of the limit and 8960000 on the other; should the limit move past
    // either, the test stops here instead of checking the wrong route.
    ASSERT_LT(int64_t{small.x} * small.y * 4, kKeptUploadBytes);
    ASSERT_GE(int64_t{large.x} * large.y * 4, kKeptUploadBytes);
    SoftwareScreen screen;
    for (const char* start : {"the first start", "the next"}) {
        SCOPED_TRACE(start);
        if (std::string(start) == "the next") StartWorld();
        cache->SetAsyncDraws(true);
        for (PixelSize size : {small, large}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
            bool pending = false;
            KeptPixels kept;
            world->Render();
            // The first request is pending on the second start too, since reading an entry is also
            // left to the workers.
            EXPECT_EQ(sprite->RasteriseForDraw(size, pending, false, &kept), nullptr);
            EXPECT_TRUE(pending);
            cache->WaitForWorkers();
            world->Frame(1.0 / 60);
            world->Render();
            SDL_Surface* drawn = sprite->RasteriseForDraw(size, pending, false, &kept);
            EXPECT_FALSE(pending);
            SDL_Surface* fresh = Fresh(size);
            if (size == small) {
                EXPECT_TRUE(SamePixels(drawn, fresh));
                EXPECT_FALSE(kept);
            } else {
                // For a large picture null with pending false is success: the pixels are described
                // by kept, so a caller has to look at both.
                EXPECT_EQ(drawn, nullptr);
                ASSERT_TRUE(kept);
                EXPECT_TRUE(fs::exists(kept.file));
                std::string damaged;
                SDL_Texture* texture = UploadKept(screen.renderer, kept, damaged);
                SDL_Surface* shown = screen.Shown(texture);
                EXPECT_TRUE(SamePixels(shown, fresh)) << damaged;
                SDL_FreeSurface(shown);
                if (texture) SDL_DestroyTexture(texture);
            }
            SDL_FreeSurface(drawn);
            SDL_FreeSurface(fresh);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// The entry changes between the worker's check and the upload: the draw still gets the right
// texture, made again, and the damage is said once.
TEST_F(RasterCacheTest, AnEntryDamagedAfterItsCheckStillGivesItsDrawTheRightTexture) {
    const PixelSize large{1600, 1400};
    SoftwareScreen screen;
    {
        // The block ends the texture cache while its renderer still exists.
        TextureCache textures(screen.renderer, SizeHysteresis::Tuning{});
        cache->SetAsyncDraws(true);
        world->Render();
        EXPECT_EQ(textures.Get(*sprite, large, 0, large, 0), nullptr);
        cache->WaitForWorkers();
        world->Frame(1.0 / 60);
        fs::path entry = OnlyEntry();
        {
            std::fstream io(entry, std::ios::binary | std::ios::in | std::ios::out);
            // Four bytes from the end is the first byte of the last pixel, in an empty corner, so
            // the new value differs from the old. The file keeps its length, and only the pixel
            // hash can tell. It is closed before the upload reads it.
            io.seekp(-4, std::ios::end);
            io.put('\x5a');
        }
        world->Render();
        SDL_Texture* texture = textures.Get(*sprite, large, 0, large, 1);
        SDL_Surface* shown = screen.Shown(texture);
        // The size is taken from the texture, since the texture cache settles which size it makes.
        int w = shown ? shown->w : 0, h = shown ? shown->h : 0;
        SDL_Surface* fresh = Fresh({w, h});
        EXPECT_TRUE(SamePixels(shown, fresh));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        SDL_FreeSurface(shown);
        SDL_FreeSurface(fresh);
    }
}

TEST_F(RasterCacheTest, AStartListOfOddLinesPrefetchesOnlyWhatIsThere) {
    WriteAll(root / "keep" / "start_800x600.list",
             "90 68 test/picture\n0 10 test/picture\n99999 5 test/picture\nx y z\n10 10 test/gone\n\n");
    // Only the first line counts. The others have a zero width, a width out of range, no numbers,
    // a sprite that does not exist, or nothing at all.
    EXPECT_EQ(cache->PrefetchStartPictures(800, 600), 1);
    cache->WaitForWorkers();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(SpriteFlatColour, OneRectangleOverTheWholeViewIsFilledNotRasterised) {
    struct Case {
        const char* svg;
        bool flat;
    };
    // The flat ones have a rectangle with a hex fill covering the view exactly. The others break
    // that in one way each, such as a percentage size, an offset, a missing column, opacity, a
    // stroke, a named colour, a second shape or a view starting elsewhere.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">
<rect x="0" y="0" width="16" height="16" fill="#ffffff"/>
</svg>)",
         true},
        {R"(<svg width="8" height="4"><rect width="8" height="4" fill="#08c"/></svg>)", true},
        {R"(<svg width="8" height="4"><rect width="100%" height="100%" fill="#08c"/></svg>)", false},
        {R"(<svg width="16" height="16"><rect x="1" width="16" height="16" fill="#fff"/></svg>)", false},
        {R"(<svg width="16" height="16"><rect width="15" height="16" fill="#fff"/></svg>)", false},
        {R"(<svg width="16" height="16"><rect width="16" height="16" fill="#fff" opacity="0.5"/></svg>)", false},
        {R"(<svg width="16" height="16"><rect width="16" height="16" fill="#fff" stroke="#000"/></svg>)", false},
        {R"(<svg width="16" height="16"><rect width="16" height="16" fill="red"/></svg>)", false},
        {R"(<svg width="16" height="16"><rect width="16" height="16" fill="#fff"/><circle r="2"/></svg>)", false},
        {R"(<svg width="16" height="16" viewBox="2 2 16 16"><rect width="16" height="16" fill="#fff"/></svg>)", false},
    };
    fs::path dir = fs::temp_directory_path() / ("pomko-flat-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        WriteAll(dir / "flat.svg", c.svg);
        auto sprite = Sprite::FromFile("flat", (dir / "flat.svg").string());
        ASSERT_NE(sprite, nullptr);
        uint32_t argb = 0;
        EXPECT_EQ(sprite->IsFlatColour(argb), c.flat);
        if (!c.flat) continue;
        // The fill is what the rasteriser draws, pixel for pixel, at sizes of the picture's aspect.
        Vec2 native = sprite->NativeSize();
        // An 8x4 picture is checked at 24x12 and 152x76, a 16x16 one at 48x48 and 304x304.
        for (int k : {3, 19}) {
            PixelSize size{static_cast<int>(native.x) * k, static_cast<int>(native.y) * k};
            std::string error;
            SDL_Surface* filled = sprite->RasteriseNow(size, error);
            // SDL reads this memory in place without copying it, so the string must outlive the
            // reader.
            std::string text = c.svg;
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, size.x, size.y);
            SDL_RWclose(rw);
            SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
            // The target starts out transparent; without blending the drawn pixels are copied as
            // they are, alpha included.
            SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
            SDL_BlitScaled(drawn, nullptr, exact, nullptr);
            EXPECT_TRUE(SamePixels(filled, exact));
            for (SDL_Surface* s : {filled, drawn, exact}) SDL_FreeSurface(s);
        }
    }
    fs::remove_all(dir);
}

}  // namespace
