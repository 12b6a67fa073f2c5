/*
 * Checks UploadKept, which turns pixel rows stored in a file into an SDL texture. WriteKept writes
 * a known pattern behind a prefix and returns the KeptPixels that describe it, including the
 * file's write time. One test draws the texture and compares it pixel by pixel with the pattern.
 * The other alters the file after its description was taken and expects no texture and a reason in
 * the damaged string.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/draw/TextureUpload.h"

using namespace Engine;

namespace fs = std::filesystem;

namespace {

constexpr int kW = 640, kH = 480;  // 1.2 MB: several slices
constexpr uint64_t kOffset = 57;   // a header and a name before the rows, as in an entry

// Neighbouring pixels differ, so a shifted row or a misplaced slice shows up as wrong pixels. For
// example, (1, 0) gives 0xff070001 and (0, 1) gives 0xff000d01. Alpha is always full.
uint32_t Pattern(int x, int y) {
    return 0xff000000u | static_cast<uint32_t>((x * 7) & 0xff) << 16 | static_cast<uint32_t>((y * 13) & 0xff) << 8 |
           static_cast<uint32_t>((x + y) & 0xff);
}

// An entry's worth of bytes: kOffset bytes of anything, then the pattern's rows.
KeptPixels WriteKept(const fs::path& file) {
    std::vector<uint32_t> rows(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) rows[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] = Pattern(x, y);
    {
        // The stream must close before the write time is read below; a later flush could change
        // the time and make an untouched file look altered.
        std::ofstream out(file, std::ios::binary);
        out << std::string(kOffset, 'h');
        out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size() * 4));
    }
    return {file.string(), kOffset, {kW, kH}, SDL_PIXELFORMAT_ARGB8888, fs::last_write_time(file)};
}

struct Upload {
    // Members are initialised in order of declaration, so the target must stay above the renderer
    // that is built on it.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ~Upload() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // Pixels of the texture that differ from the pattern.
    int WrongPixels(SDL_Texture* texture) {
        // Without blending the copy replaces the target's pixels, and texture and target have the
        // same size, so the values can be compared exactly.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        std::vector<uint32_t> shown(static_cast<size_t>(kW) * kH);
        // A failed read gives -1, which cannot pass for zero wrong pixels.
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), kW * 4) != 0) return -1;
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                wrong += shown[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] != Pattern(x, y);
        return wrong;
    }
};

TEST(TextureUploadTest, KeptPixelsGoUpWholeFromTheirFileASliceAtATime) {
    // Keeps the picture above 1 MiB (1228800 against 1048576 bytes), so that shrinking kW or kH
    // cannot quietly turn this into a small upload.
    static_assert(int64_t{kW} * kH * 4 > 1 << 20);
    fs::path file = fs::path(testing::TempDir()) / "upload_whole.px";
    KeptPixels kept = WriteKept(file);
    Upload up;
    ASSERT_NE(up.renderer, nullptr);
    std::string damaged;
    SDL_Texture* texture = UploadKept(up.renderer, kept, damaged);
    ASSERT_NE(texture, nullptr) << SDL_GetError() << " " << damaged;
    EXPECT_EQ(up.WrongPixels(texture), 0);
    // Must come before the end of the test, where the Upload destructor destroys the renderer that
    // owns the texture.
    SDL_DestroyTexture(texture);
    fs::remove(file);
}

// The file changed after a worker checked it: no texture, and the reason.
TEST(TextureUploadTest, AnEntryChangedSinceItWasCheckedGivesNoTexture) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        const char* damaged;
    };
    const Case cases[] = {
        {"rewritten at its length",
         [](const fs::path& f) {
             auto checked = fs::last_write_time(f);
             {
                 std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                 // Lands on the first byte of the last row: 57 + 2560 * 479 = 1226297. The length
                 // stays the same, so only the write time can tell.
                 io.seekp(static_cast<std::streamoff>(kOffset) + kW * 4 * (kH - 1));
                 io.put('\x5a');
             }
             // The rewrite may fall within the clock step of the first write, so the time is moved
             // on by a full second. The stream above is closed by then and cannot change it again.
             fs::last_write_time(f, checked + std::chrono::seconds(1));
         },
         "changed since it was checked"},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 4); },
         "changed since it was checked"},
        {"gone", [](const fs::path& f) { fs::remove(f); }, "gone since it was checked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = fs::path(testing::TempDir()) / "upload_changed.px";
        KeptPixels kept = WriteKept(file);
        c.change(file);
        Upload up;
        std::string damaged;
        SDL_Texture* texture = UploadKept(up.renderer, kept, damaged);
        EXPECT_EQ(texture, nullptr);
        EXPECT_EQ(damaged, c.damaged);
        if (texture) SDL_DestroyTexture(texture);
        // For the deleted case this finds nothing and just returns false.
        fs::remove(file);
    }
}

}  // namespace
