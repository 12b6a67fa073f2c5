#pragma once
// Finished sprite pictures by sprite name and pixel size, so that a draw rarely rasterises.
//
// - Worker threads make pictures ahead (Prefetch), or for draws while async draws are on; a
//   finished picture reaches the main thread only through World::Post and waits in memory until
//   a draw takes it (textures are made from it on the main thread, by the renderer). A large
//   picture not kept in the folder is made in bands (Sprite::Bands) on several workers at once
//   and handed over whole, with the pixels Sprite::RasteriseNow gives.
// - With a folder (normally <data folder>/raster_cache/), every rasterised SVG picture is also kept
//   there, so that a later start reads it instead of rasterising. An entry is used only when it
//   names the same sprite and size, was made from the same SVG text (a hash of it), has the length
//   its header announces (checked before anything is allocated) and its pixels match their hash;
//   any other entry is ignored and made again. The folder holds at most maxBytes: the entries used
//   longest ago go first. Without a folder everything stays in memory.
// - With a folder, a worker's picture of kKeptUploadBytes or more reaches its draw as where it is
//   kept (KeptPixels), checked a slice at a time: the worker that made it writes it and frees it,
//   and the texture is filled from the file (UploadKept). A texture's storage is taken whole as
//   it is made, so a backdrop whole in memory beside it would cost twice its size at once.
// - The first whole picture a run draws (pictures drawn, none pending) is listed per screen size
//   in the folder; the next start on that screen prefetches the list (PrefetchStartPictures).
//
// A world without this system rasterises where it draws, as before. Pictures that are one flat
// colour (Sprite::IsFlatColour) are filled, never cached. Main thread only, but for the workers.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/Sprite.h"

struct SDL_Surface;

namespace Engine {

class RasterWorker;
struct KeptPixels;

class RasterCache : public WorldSystem {
public:
    static constexpr uint64_t kDefaultMaxBytes = 192ull << 20;
    // An unfinished draw is held back from the screen at most this long (then shown as it is).
    static constexpr double kHoldSeconds = 0.5;
    // A picture made ahead and not drawn within this many frames is dropped from memory.
    static constexpr int64_t kReadyFrames = 600;
    // At most this many bytes of pictures wait in memory; the oldest go first.
    static constexpr uint64_t kReadyMaxBytes = 160ull << 20;
    // Copies of pictures waiting to be written to the folder hold at most this many bytes; a
    // worker's picture that does not fit is written by that worker before it is handed over.
    static constexpr uint64_t kWriteBacklogBytes = 8ull << 20;
    // A draw of a sprite with no texture yet takes a picture of it made or being made at a size
    // within this factor (the stretch a moving size accepts, SizeHysteresis::Tuning::maxStretch).
    static constexpr float kNearbySize = 1.3f;

    explicit RasterCache(World& world);
    // Stops the workers (their unsent results are dropped).
    ~RasterCache() override;

    // Keeps pictures in `folder` (created when needed; "" keeps them in memory only), at most
    // `maxBytes` of files.
    void SetFolder(const std::string& folder, uint64_t maxBytes = kDefaultMaxBytes);
    const std::string& Folder() const { return folder; }
    // Async draws: a draw that needs a picture not finished yet starts it on a worker and draws
    // without it (Sprite::RasteriseForDraw gives pending). Off: draws rasterise what they need.
    void SetAsyncDraws(bool on) { asyncDraws = on; }
    bool AsyncDraws() const { return asyncDraws; }

    // Sprite::Rasterise: a finished picture, from memory, the folder, or rasterised here; the
    // caller frees it. Null on failure (logged).
    SDL_Surface* Finished(const Sprite& sprite, PixelSize size);
    // Sprite::RasteriseForDraw.
    // With `kept`, a large picture kept in the folder may come as where it is kept (the surface
    // null, `kept` set), to go up to its texture from there (UploadKept).
    SDL_Surface* ForDraw(const Sprite& sprite, PixelSize size, bool& pending, bool standIn = false,
                         KeptPixels* kept = nullptr);
    // Starts making the picture on a worker, to wait in memory for its draw.
    void Prefetch(const Sprite& sprite, PixelSize size);
    // Starts the pictures the draws since the last call found missing. A draw only notes them, so
    // that the display can let textures go first (the pictures take memory as soon as they
    // start); the next frame phase starts any left.
    void StartAsked();
    // Prefetches the pictures of the last run's first whole picture on a screen of this size.
    // Returns how many were started.
    int PrefetchStartPictures(int screenWidth, int screenHeight);

    // The display, after each draw: true when the draw should be shown (nothing pending, or held
    // for kHoldSeconds already). The first whole picture is noted and its list written.
    bool EndDraw(int screenWidth, int screenHeight);
    int PendingInLastDraw() const { return lastDrawPending; }
    // False while a draw is held back and a picture it waits for is still being made (until the
    // hold runs out). Each held draw is drawn and not shown: with a GL driver it stays queued
    // until the next draw shown, so one per picture arriving would pile up frames of work.
    bool DrawWanted() const;
    // Pictures asked for and not arrived yet: waiting for StartAsked, or on the workers.
    size_t InFlightCount() const { return inFlight.size(); }
    // The frame (Time::frameCount) of the first whole picture drawn, or -1.
    int64_t FirstWholePictureFrame() const { return firstWholeFrame; }
    // The display, after showing (or holding back) a draw: notes the time, and when the first
    // whole picture reached the screen.
    void MarkShown();
    // When the first whole picture was shown; the clock's epoch until then.
    std::chrono::steady_clock::time_point FirstWholePictureShown() const { return firstWholeShown; }
    // When the last draw was shown or held back (before the display waits for the next frame).
    std::chrono::steady_clock::time_point LastDrawEnd() const { return lastDrawEnd; }

    // Blocks until the workers are idle; what they posted arrives with the next frame (tests).
    void WaitForWorkers();
    // Pictures waiting in memory for a draw.
    size_t ReadyCount() const { return ready.size(); }

    void OnPhase(FramePhase phase) override;

    // Keeps draws finished while it lives (screenshots): async draws are off meanwhile.
    class SyncDraws {
    public:
        explicit SyncDraws(RasterCache* cache);
        ~SyncDraws();
        SyncDraws(const SyncDraws&) = delete;
        SyncDraws& operator=(const SyncDraws&) = delete;

    private:
        RasterCache* cache;
        bool was = false;
    };

private:
    struct Key {
        std::string name;
        int width = 0;
        int height = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Ready;
    struct Delivery;
    struct Assembly;

    Key MakeKey(const Sprite& sprite, PixelSize size) const;
    static bool Nearby(const Key& a, const Key& b);
    std::string EntryFile(const Key& key) const;
    SDL_Surface* TakeReady(const Key& key, uint64_t contentHash, KeptPixels* kept);
    void NoteStartPicture(const Key& key);
    void Submit(const Sprite& sprite, const Key& key);
    void Start(const std::shared_ptr<const Sprite>& source, const Key& key);
    // A large picture not kept in the folder: its bands on as many workers (Sprite::Bands).
    void SubmitBands(const std::shared_ptr<const Sprite>& source, const Key& key, int bands, const std::string& file,
                     RasterWorker* keeper);
    void Deliver(Delivery& delivery);
    // Queues a copy of `picture` for the writer (the main thread's pictures).
    void KeepInFolder(const Key& key, uint64_t contentHash, const SDL_Surface& picture);
    void WriteStartList(int screenWidth, int screenHeight);
    RasterWorker& Workers();
    RasterWorker& Writer();

    World& world;
    std::string folder;
    uint64_t maxBytes = kDefaultMaxBytes;
    bool asyncDraws = false;
    std::unordered_map<Key, std::unique_ptr<Ready>, KeyHash> ready;
    // In flight: asked for by a draw and not started yet, or on the workers.
    std::unordered_set<Key, KeyHash> inFlight;
    struct Asked {
        std::shared_ptr<const Sprite> source;
        Key key;
    };
    std::vector<Asked> asked;
    std::unordered_set<Key, KeyHash> failed;
    std::vector<Key> startPictures;
    std::unordered_set<Key, KeyHash> startPictureSet;
    int pendingThisDraw = 0;
    // What this draw and the last held one found missing (without a stand-in).
    std::vector<Key> missingThisDraw;
    std::vector<Key> heldFor;
    int lastDrawPending = 0;
    int delivered = 0;
    int64_t firstWholeFrame = -1;
    std::chrono::steady_clock::time_point firstWholeShown{};
    std::chrono::steady_clock::time_point lastDrawEnd{};
    std::chrono::steady_clock::time_point holdingSince{};
    bool holding = false;
    bool arrivedSinceDraw = false;
    // Posted results hold this weakly: a result that arrives after the cache is gone is dropped.
    std::shared_ptr<RasterCache*> self;
    // Bytes of the copies waiting for the writer (the workers and the writer change it); it
    // outlives both.
    std::atomic<uint64_t> writeBacklog{0};
    std::unique_ptr<RasterWorker> workers;
    std::unique_ptr<RasterWorker> writer;
};

}  // namespace Engine
