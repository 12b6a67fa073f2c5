#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/draw/TextureUpload.h"

using namespace Engine;

namespace {

uint32_t Pattern(int x, int y) {
    return 0xff000000u | static_cast<uint32_t>((x * 7) & 0xff) << 16 | static_cast<uint32_t>((y * 13) & 0xff) << 8 |
           static_cast<uint32_t>((x + y) & 0xff);
}

// A large picture goes up in slices: the texture shows every row of it, and the picture's memory
// was given back on the way.
TEST(TextureUploadTest, ALargePictureGoesUpWholeWhileItsMemoryIsGivenBack) {
    constexpr int kW = 640, kH = 480;  // 1.2 MB
    static_assert(int64_t{kW} * kH * 4 >= kSlicedUploadBytes);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < kW; ++x) row[x] = Pattern(x, y);
    }
    SDL_Texture* texture = UploadAndGiveBack(renderer, *picture);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
#if defined(__unix__)
    const auto* middle = static_cast<const uint32_t*>(picture->pixels) + (kH / 2) * kW;
    EXPECT_EQ(middle[0], 0u) << "the picture's pages in the middle went back to the system";
#endif
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    std::vector<uint32_t> shown(static_cast<size_t>(kW) * kH);
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), kW * 4), 0);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            wrong += shown[static_cast<size_t>(y) * kW + static_cast<size_t>(x)] != Pattern(x, y);
    EXPECT_EQ(wrong, 0);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
