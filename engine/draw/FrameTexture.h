#pragma once
// A picture that changes at run time (video frames): RGBA pixels set on the main thread and
// uploaded to one streaming texture of the renderer that draws it, only when they changed.
// Renderers without SDL textures (headless tests) get no texture; the pixels are still kept.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Engine {

class Renderer;

class FrameTexture {
public:
    FrameTexture() = default;
    ~FrameTexture();
    FrameTexture(const FrameTexture&) = delete;
    FrameTexture& operator=(const FrameTexture&) = delete;

    // Takes the pixels (width x height x 4 bytes, rows top to bottom, R G B A in memory).
    void SetPixels(std::vector<uint8_t> rgba, int width, int height);
    void Clear();
    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    // Counts SetPixels calls.
    uint64_t Version() const { return version; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }

    // The texture on `renderer`, updated when the pixels changed; null without SDL textures.
    SDL_Texture* Texture(Renderer& renderer);

private:
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    uint64_t version = 0;
    uint64_t uploaded = 0;
    SDL_Texture* texture = nullptr;
    SDL_Renderer* owner = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
};

}  // namespace Engine
