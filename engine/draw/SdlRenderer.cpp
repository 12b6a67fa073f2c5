#include "engine/draw/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/core/Log.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/StreamingTexture.h"

namespace Engine {

namespace {
// Textures not drawn for this many frames are dropped (about ten seconds at 60 frames a second).
constexpr int64_t kCacheAge = 600;
// A raster that a newer one of the same sprite has replaced (the size settled) goes within half
// a second.
constexpr int64_t kStaleAge = 30;
constexpr int64_t kEvictEvery = 30;
// Pictures of at least a quarter of the screen go after a second out of sight.
constexpr int64_t kLargeAge = 60;
constexpr int64_t kLargeScreenFraction = 4;
// What a held draw (a new screen) did not draw, and nothing draws again within half a second,
// belonged to the screen before: it goes then.
constexpr int64_t kNewScreenAge = 30;
constexpr PixelSize kFlatSize{16, 16};

// The software renderer copies a texture of exactly the drawn size many times faster than it
// scales one, so its rasters settle on the exact size; an accelerated one scales for free and
// takes a raster up to 2 % smaller as the drawn size.
SizeHysteresis::Tuning TuningFor(bool software) {
    SizeHysteresis::Tuning tuning;
    tuning.slack = software ? 0.0f : 0.02f;
    return tuning;
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r) : SdlRenderer(r, IsSoftware(r)) {}

SdlRenderer::SdlRenderer(SDL_Renderer* r, bool soft)
    : renderer(r), textures(r, TuningFor(soft)), sheets(r, TuningFor(soft)), texts(r, TuningFor(soft)), software(soft) {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    viewport = {0, 0, w, h};
    budget.SetBudget(TextureBudget::ForScreen(w, h));
    for (TextureHolder* holder : std::initializer_list<TextureHolder*>{&textures, &sheets, &texts}) budget.Add(*holder);
    textures.SetBudget(&budget);
    sheets.SetBudget(&budget);
    texts.SetBudget(&budget);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    DropDeadStreamed(true);
    const TextureCache::Stats& s = textures.GetStats();
    const SpriteSheetCache::Stats& sh = sheets.GetStats();
    const TextCache::Stats& t = texts.GetStats();
    constexpr double kMiB = 1024.0 * 1024.0;
    auto area = [](PixelSize p) { return static_cast<int64_t>(p.x) * p.y; };
    PixelSize largest = area(sh.largest) > area(s.largest) ? sh.largest : s.largest;
    int64_t peak = std::max({spritePeakBytes, s.peakBytes, s.bytes + sh.bytes});
    if (s.made + sh.made > 0)
        Log::Infof("Sprite textures: {} made, at most {:.1f} MiB held at once, the largest {}x{}", s.made + sh.made,
                   static_cast<double>(peak) / kMiB, largest.x, largest.y);
    if (sh.made > 0) Log::Infof("Sprite sheets: {} made, the largest {}x{}", sh.made, sh.largest.x, sh.largest.y);
    if (mostDraws.calls > 0)
        Log::Infof("Draws: at most {} calls and {} texture changes in a frame", mostDraws.calls,
                   mostDraws.textureChanges);
    if (budget.Dropped() > 0)
        Log::Infof("Texture budget: {:.1f} MiB, {} textures went to keep within it",
                   static_cast<double>(budget.Budget()) / kMiB, budget.Dropped());
    if (t.made > 0)
        Log::Infof("Text textures: {} made, at most {:.1f} MiB held at once", t.made,
                   static_cast<double>(t.peakBytes) / kMiB);
}

void SdlRenderer::SetViewport(const SDL_Rect& area) {
    viewport = area;
    budget.SetBudget(TextureBudget::ForScreen(area.w, area.h));
}

void SdlRenderer::BeginFrame(Color clearColor) {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    bool bars = viewport.x != 0 || viewport.y != 0 || viewport.w != w || viewport.h != h;
    if (bars) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderSetViewport(renderer, &viewport);
    }
    // Filled, not blended: a blended fill of the whole screen costs the software renderer dearly.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
    if (bars) {
        SDL_Rect all{0, 0, viewport.w, viewport.h};
        SDL_RenderFillRect(renderer, &all);
    } else {
        SDL_RenderClear(renderer);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::SetClip(const SDL_Rect* clip) { SDL_RenderSetClipRect(renderer, clip); }

void SdlRenderer::DrawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
    ++thisFrame.calls;
    if (texture != lastDrawn) ++thisFrame.textureChanges;
    lastDrawn = texture;
    if (SDL_RenderGeometry(renderer, texture, vertices, vertexCount, indices, indexCount) != 0) {
        if (!drawErrorReported) Log::Errorf("Drawing failed: {}", SDL_GetError());
        drawErrorReported = true;
    }
}

SDL_Texture* SdlRenderer::SpriteTexture(const Sprite& sprite, Vec2 pixelSize) {
    Vec2 native = sprite.NativeSize();
    float restLength = std::max(native.x, native.y) * ScreenMapping(viewport.w, viewport.h).PixelsPerCanvasUnit();
    PixelSize limit{viewport.w, viewport.h};
    uint32_t argb = 0;
    // One flat colour looks the same from a small texture stretched to any size (a dimming layer
    // or a full-screen flash would otherwise hold a screen-sized one). The software renderer keeps
    // drawn-size textures, which it copies faster than it stretches.
    if (!software && sprite.IsFlatColour(argb)) return textures.Get(sprite, kFlatSize, 0, limit, frame);
    // Squashed draws too get their exact size with software: that is what it copies fast.
    auto side = [](float px) { return std::clamp(static_cast<int>(std::lround(px)), 1, Sprite::kMaxRasterSize); };
    PixelSize size = software ? PixelSize{side(pixelSize.x), side(pixelSize.y)} : sprite.RasterSize(pixelSize);
    SDL_Texture* texture = textures.Get(sprite, size, restLength, limit, frame);
    if (!texture) {
        int64_t shown = int64_t{std::min(size.x, limit.x)} * std::min(size.y, limit.y) * 4;
        missingBytes = std::max(missingBytes, shown);
    }
    return texture;
}

SheetImage SdlRenderer::SpriteSheet(const SheetRequest& request) {
    // The software renderer copies a picture of exactly its drawn size fastest, from its own texture.
    if (software) return {};
    return sheets.Get(request, {viewport.w, viewport.h}, frame);
}

TextImage SdlRenderer::RenderText(const TextRequest& request) { return texts.Get(request, frame); }

SDL_Texture* SdlRenderer::StreamedTexture(StreamingTexture& picture) {
    auto it = streamed.find(picture.Id());
    if (it == streamed.end()) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                           picture.Width(), picture.Height());
        if (!t) {
            Log::Errorf("A written picture's texture could not be made: {}", SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = streamed.emplace(picture.Id(), Streamed{t, picture.Liveness()}).first;
        picture.MarkAllDirty();
    }
    const PixelRect& d = picture.Dirty();
    if (!d.Empty()) {
        SDL_Rect r{d.x, d.y, d.w, d.h};
        const uint8_t* first = picture.Pixels() + static_cast<ptrdiff_t>(d.y) * picture.Pitch() + d.x * 4;
        SDL_UpdateTexture(it->second.texture, &r, first, picture.Pitch());
        picture.ClearDirty();
    }
    return it->second.texture;
}

void SdlRenderer::DropDeadStreamed(bool all) {
    for (auto it = streamed.begin(); it != streamed.end();) {
        if (all || it->second.alive.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = streamed.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::EndFrame() {
    DropDeadStreamed(false);
    spritePeakBytes = std::max(spritePeakBytes, textures.GetStats().bytes + sheets.GetStats().bytes);
    mostDraws.calls = std::max(mostDraws.calls, thisFrame.calls);
    mostDraws.textureChanges = std::max(mostDraws.textureChanges, thisFrame.textureChanges);
    thisFrame = {};
    lastFrameMissingBytes = std::exchange(missingBytes, 0);
    lastDrawn = nullptr;
    // What this frame drew stays; a smaller screen's budget is met as soon as the frame allows.
    budget.Trim(frame);
    ++frame;
    if (frame % kEvictEvery == 0) {
        int64_t age = UnusedAge();
        textures.Evict(frame, age, kStaleAge, LargeBytes(), std::min(kLargeAge, age));
        sheets.Evict(frame, age, kStaleAge);
        texts.Evict(frame, age, kStaleAge);
    }
}

void SdlRenderer::DrawHeld() {
    // `frame` is already the next one: an age of 1 spares what the last frame drew.
    heldFrame = frame - 1;
    if (lastFrameMissingBytes < LargeBytes()) {
        textures.Evict(frame, UnusedAge(), kStaleAge, LargeBytes(), 1);
        return;
    }
    textures.Evict(frame, 1, kStaleAge, LargeBytes(), 1);
    sheets.Evict(frame, 1, kStaleAge);
    texts.Evict(frame, 1, kStaleAge);
}

int64_t SdlRenderer::UnusedAge() const {
    // Not drawn since the held draw (lastUsed < heldFrame), once that is half a second ago; until
    // then, not drawn for half a second (which is also before it).
    if (heldFrame < 0) return kCacheAge;
    return std::clamp(frame - heldFrame, kNewScreenAge, kCacheAge);
}

int64_t SdlRenderer::LargeBytes() const {
    return static_cast<int64_t>(viewport.w) * viewport.h * 4 / kLargeScreenFraction;
}

}  // namespace Engine
