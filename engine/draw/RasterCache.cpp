#include "engine/draw/RasterCache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/draw/RasterWorker.h"
#include "engine/draw/TextureUpload.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'P', 'R', 'C', '1'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kMaxNameLength = 512;
constexpr const char* kEntrySuffix = ".px";
constexpr size_t kMaxStartListBytes = 64 * 1024;
constexpr int kMaxStartPictures = 512;

// Every number little-endian as the machine writes it; the magic and version catch anything else.
struct EntryHeader {
    char magic[4];
    uint32_t version;
    uint32_t width;
    uint32_t height;
    uint32_t pixelFormat;
    uint32_t nameLength;
    uint64_t contentHash;
    uint64_t pixelHash;
};
static_assert(sizeof(EntryHeader) == 40);

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool Is32BitFormat(uint32_t format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888 ||
           format == SDL_PIXELFORMAT_RGBA8888 || format == SDL_PIXELFORMAT_BGRA8888;
}

// Opens the kept picture of `name` at `size` made from the text hashed `contentHash`, its
// header checked against its length before anything is allocated; `pixels` says where its pixels
// are, not checked yet against `pixelHash`. False when there is none (`damaged` empty) or when the
// entry cannot be trusted (`damaged` says why).
bool OpenEntry(const std::string& file, const std::string& name, uint64_t contentHash, PixelSize size, File& f,
               KeptPixels& pixels, uint64_t& pixelHash, std::string& damaged) {
    std::error_code ec;
    uintmax_t length = fs::file_size(file, ec);
    if (ec) return false;
    f.reset(std::fopen(file.c_str(), "rb"));
    if (!f) return false;
    EntryHeader h{};
    if (length < sizeof h || std::fread(&h, sizeof h, 1, f.get()) != 1) {
        damaged = "shorter than its header";
        return false;
    }
    if (std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kVersion) {
        damaged = "not a kept picture of this version";
        return false;
    }
    if (h.contentHash != contentHash) return false;  // the SVG changed: simply made again
    if (h.width != static_cast<uint32_t>(size.x) || h.height != static_cast<uint32_t>(size.y) ||
        h.nameLength > kMaxNameLength || !Is32BitFormat(h.pixelFormat)) {
        damaged = "its header does not fit the picture";
        return false;
    }
    uint64_t pixelBytes = uint64_t{h.width} * h.height * 4;
    if (length != sizeof h + h.nameLength + pixelBytes) {
        damaged = "its length is not the one its header announces";
        return false;
    }
    std::string kept(h.nameLength, '\0');
    if (std::fread(kept.data(), 1, kept.size(), f.get()) != kept.size()) {
        damaged = "cut short";
        return false;
    }
    if (kept != name) return false;  // another sprite whose key hashed alike
    pixels = {file, sizeof h + h.nameLength, size, h.pixelFormat, {}};
    pixelHash = h.pixelHash;
    return true;
}

// Returns the entry's new time.
fs::file_time_type MarkUsed(const std::string& file) {
    std::error_code ec;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // used now: kept longest
    return fs::last_write_time(file, ec);
}

// The kept picture, read whole into a new surface; see OpenEntry.
bool ReadEntry(const std::string& file, const std::string& name, uint64_t contentHash, PixelSize size,
               SDL_Surface*& out, std::string& damaged) {
    out = nullptr;
    File f;
    KeptPixels pixels;
    uint64_t pixelHash = 0;
    if (!OpenEntry(file, name, contentHash, size, f, pixels, pixelHash, damaged)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, pixels.format);
    if (!s) return false;
    bool whole = s->pitch == size.x * 4 && std::fread(s->pixels, 1, pixels.Bytes(), f.get()) == pixels.Bytes();
    if (!whole || HashBytes(s->pixels, pixels.Bytes()) != pixelHash) {
        SDL_FreeSurface(s);
        damaged = whole ? "its pixels do not match their hash" : "cut short";
        return false;
    }
    out = s;
    MarkUsed(file);
    return true;
}

// The kept picture's pixels checked against their hash a slice at a time, never whole in memory:
// where they are, for UploadKept. See OpenEntry.
bool CheckEntry(const std::string& file, const std::string& name, uint64_t contentHash, PixelSize size, KeptPixels& out,
                std::string& damaged) {
    File f;
    KeptPixels pixels;
    uint64_t pixelHash = 0;
    if (!OpenEntry(file, name, contentHash, size, f, pixels, pixelHash, damaged)) return false;
    std::vector<uint8_t> slice(kKeptSliceBytes);
    ByteHasher hasher;
    uint64_t left = pixels.Bytes();
    while (left > 0) {
        size_t bytes = static_cast<size_t>(std::min<uint64_t>(left, slice.size()));
        if (std::fread(slice.data(), 1, bytes, f.get()) != bytes) {
            damaged = "cut short";
            return false;
        }
        hasher.Add(slice.data(), bytes);
        left -= bytes;
    }
    if (hasher.Value() != pixelHash) {
        damaged = "its pixels do not match their hash";
        return false;
    }
    f.reset();
    pixels.checkedAt = MarkUsed(file);
    out = std::move(pixels);
    return true;
}

// Written under a temporary name and renamed, so that a reader sees the old entry or the new one.
bool WriteEntry(const std::string& file, const std::string& name, uint64_t contentHash, SDL_Surface& s,
                KeptPixels* written) {
    if (s.format->BytesPerPixel != 4 || !Is32BitFormat(s.format->format) || name.size() > kMaxNameLength) return false;
    const size_t rowBytes = static_cast<size_t>(s.w) * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(s.h);
    // Rows with no gap between them are written as they are: no second copy of a large picture.
    std::vector<uint8_t> packed;
    SDL_LockSurface(&s);
    const uint8_t* pixels = static_cast<const uint8_t*>(s.pixels);
    if (static_cast<size_t>(s.pitch) != rowBytes) {
        packed.resize(pixelBytes);
        for (int y = 0; y < s.h; ++y)
            std::memcpy(packed.data() + static_cast<size_t>(y) * rowBytes, pixels + static_cast<ptrdiff_t>(y) * s.pitch,
                        rowBytes);
        pixels = packed.data();
    }
    EntryHeader h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    h.width = static_cast<uint32_t>(s.w);
    h.height = static_cast<uint32_t>(s.h);
    h.pixelFormat = s.format->format;
    h.nameLength = static_cast<uint32_t>(name.size());
    h.contentHash = contentHash;
    h.pixelHash = HashBytes(pixels, pixelBytes);
    std::string temp = file + ".part";
    bool ok = false;
    {
        File f(std::fopen(temp.c_str(), "wb"));
        ok = f && std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
             std::fwrite(name.data(), 1, name.size(), f.get()) == name.size() &&
             std::fwrite(pixels, 1, pixelBytes, f.get()) == pixelBytes;
        if (f && std::fclose(f.release()) != 0) ok = false;
    }
    SDL_UnlockSurface(&s);
    std::error_code ec;
    if (ok) fs::rename(temp, file, ec);
    if (!ok || ec) fs::remove(temp, ec);
    // A time of our own, finer than the one a write sets: a write after it shows.
    if (ok && !ec && written) *written = {file, sizeof h + name.size(), {s.w, s.h}, h.pixelFormat, MarkUsed(file)};
    return ok && !ec;
}

// Removes the entries used longest ago until the folder holds at most maxBytes of them.
void TrimFolder(const std::string& folder, uint64_t maxBytes) {
    struct Entry {
        fs::file_time_type used;
        uint64_t bytes;
        fs::path path;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != kEntrySuffix) continue;
        std::error_code e2;
        Entry e{it->last_write_time(e2), it->file_size(e2), it->path()};
        if (e2) continue;
        total += e.bytes;
        entries.push_back(std::move(e));
    }
    if (total <= maxBytes) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= maxBytes) break;
        if (fs::remove(e.path, ec)) total -= e.bytes;
    }
}

bool WriteKept(const std::string& file, const std::string& name, uint64_t contentHash, SDL_Surface& picture,
               const std::string& folder, uint64_t maxBytes, KeptPixels* written = nullptr) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    bool ok = WriteEntry(file, name, contentHash, picture, written);
    TrimFolder(folder, maxBytes);
    return ok;
}

uint64_t PictureBytes(const SDL_Surface& s) { return uint64_t(s.h) * uint64_t(s.pitch); }

// Writes a copy of `picture` as the entry `file` on the writer, after every urgent job; the copy
// counts in `backlog` until it is written and freed.
void QueueWrite(RasterWorker& writer, std::atomic<uint64_t>& backlog, const std::string& file, const std::string& name,
                uint64_t contentHash, const SDL_Surface& picture, const std::string& folder, uint64_t maxBytes) {
    SDL_Surface* copy = SDL_DuplicateSurface(const_cast<SDL_Surface*>(&picture));
    if (!copy) return;
    uint64_t bytes = PictureBytes(*copy);
    backlog += bytes;
    writer.Run(
        [=, &backlog] {
            WriteKept(file, name, contentHash, *copy, folder, maxBytes);
            SDL_FreeSurface(copy);
            backlog -= bytes;
        },
        true);
}

// On a worker: its picture is kept as QueueWrite keeps it, unless the copies waiting for the
// writer would then hold more than kWriteBacklogBytes. Then it is written here, from the picture
// itself, before it is handed over: copies of large pictures never pile up in memory while the
// first screens are made.
void KeepFromWorker(RasterWorker& writer, std::atomic<uint64_t>& backlog, const std::string& file,
                    const std::string& name, uint64_t contentHash, SDL_Surface& picture, const std::string& folder,
                    uint64_t maxBytes) {
    if (backlog.load() + PictureBytes(picture) <= RasterCache::kWriteBacklogBytes)
        QueueWrite(writer, backlog, file, name, contentHash, picture, folder, maxBytes);
    else WriteKept(file, name, contentHash, picture, folder, maxBytes);
}

// Pictures this large go to their textures from the folder.
bool GoesUpFromFolder(PixelSize size) { return int64_t{size.x} * size.y * 4 >= kKeptUploadBytes; }

// On a worker, for a picture just made: one that goes up from the folder (kKeptUploadBytes) is
// written here, its memory freed, and handed over as where it is kept; any other is kept as
// KeepFromWorker keeps it and handed over itself.
void KeepMade(RasterWorker& writer, std::atomic<uint64_t>& backlog, const std::string& file, const std::string& name,
              uint64_t contentHash, SDL_Surface*& picture, KeptPixels& kept, const std::string& folder,
              uint64_t maxBytes) {
    if (!GoesUpFromFolder({picture->w, picture->h}))
        return KeepFromWorker(writer, backlog, file, name, contentHash, *picture, folder, maxBytes);
    if (!WriteKept(file, name, contentHash, *picture, folder, maxBytes, &kept)) return;  // handed over itself
    SDL_FreeSurface(picture);
    picture = nullptr;
}

std::string StartListFile(const std::string& folder, int w, int h) {
    return (fs::path(folder) / ("start_" + std::to_string(w) + "x" + std::to_string(h) + ".list")).string();
}

}  // namespace

// A finished picture: in memory, or (a large one) where it is kept in the folder.
struct RasterCache::Ready {
    SDL_Surface* surface = nullptr;
    KeptPixels kept;
    uint64_t contentHash = 0;
    int64_t frame = 0;
    ~Ready() {
        if (surface) SDL_FreeSurface(surface);
    }
};

// A worker's result on its way to the main thread.
struct RasterCache::Delivery {
    Key key;
    uint64_t contentHash = 0;
    SDL_Surface* surface = nullptr;
    KeptPixels kept;
    std::string damaged;
    std::string error;
    ~Delivery() {
        if (surface) SDL_FreeSurface(surface);
    }
};

size_t RasterCache::KeyHash::operator()(const Key& k) const {
    return std::hash<std::string>()(k.name) ^ (static_cast<size_t>(k.width) * 0x9e3779b1u + k.height);
}

RasterCache::RasterCache(World& w) : world(w), self(std::make_shared<RasterCache*>(this)) {}

RasterCache::~RasterCache() {
    self.reset();
    workers.reset();
    writer.reset();
}

void RasterCache::SetFolder(const std::string& dir, uint64_t max) {
    folder = dir;
    maxBytes = max;
}

RasterWorker& RasterCache::Workers() {
    if (!workers) workers = std::make_unique<RasterWorker>(RasterWorker::DefaultThreads());
    return *workers;
}

RasterWorker& RasterCache::Writer() {
    if (!writer) writer = std::make_unique<RasterWorker>(1);
    return *writer;
}

RasterCache::Key RasterCache::MakeKey(const Sprite& sprite, PixelSize size) const {
    return {sprite.Name(), std::clamp(size.x, 1, Sprite::kMaxRasterSize),
            std::clamp(size.y, 1, Sprite::kMaxRasterSize)};
}

bool RasterCache::Nearby(const Key& a, const Key& b) {
    auto near = [](int x, int y) { return x <= y * kNearbySize && y <= x * kNearbySize; };
    return near(a.width, b.width) && near(a.height, b.height);
}

std::string RasterCache::EntryFile(const Key& key) const {
    std::string id = key.name + "\n" + std::to_string(key.width) + "x" + std::to_string(key.height);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(HashBytes(id.data(), id.size())));
    return (fs::path(folder) / (std::string(hex) + kEntrySuffix)).string();
}

SDL_Surface* RasterCache::TakeReady(const Key& key, uint64_t contentHash, KeptPixels* kept) {
    auto it = ready.find(key);
    if (it == ready.end()) return nullptr;
    std::unique_ptr<Ready> entry = std::move(it->second);
    ready.erase(it);
    if (entry->contentHash != contentHash) return nullptr;
    SDL_Surface* s = nullptr;
    std::string damaged;
    if (entry->kept && kept) *kept = std::move(entry->kept);
    else if (entry->kept)  // wanted in memory after all: read whole
        ReadEntry(entry->kept.file, key.name, contentHash, entry->kept.size, s, damaged);
    else std::swap(s, entry->surface);
    if (s || (kept && *kept)) ++delivered;
    return s;
}

void RasterCache::NoteStartPicture(const Key& key) {
    if (firstWholeFrame >= 0 || static_cast<int>(startPictures.size()) >= kMaxStartPictures) return;
    if (startPictureSet.insert(key).second) startPictures.push_back(key);
}

SDL_Surface* RasterCache::Finished(const Sprite& sprite, PixelSize size) {
    Key key = MakeKey(sprite, size);
    uint32_t flat = 0;
    std::string error;
    if (sprite.IsFlatColour(flat)) {
        ++delivered;
        return sprite.RasteriseNow({key.width, key.height}, error);
    }
    NoteStartPicture(key);
    if (SDL_Surface* s = TakeReady(key, sprite.ContentHash(), nullptr)) return s;
    bool keep = !folder.empty() && sprite.GetFormat() == Sprite::Format::Svg;
    SDL_Surface* s = nullptr;
    std::string damaged;
    if (keep && ReadEntry(EntryFile(key), key.name, sprite.ContentHash(), {key.width, key.height}, s, damaged)) {
        ++delivered;
        return s;
    }
    if (!damaged.empty())
        Log::Warningf("The kept picture of \"{}\" at {}x{} is damaged ({}); it is made again", key.name, key.width,
                      key.height, damaged);
    s = sprite.RasteriseNow({key.width, key.height}, error);
    if (!s) {
        Log::Errorf("Sprite \"{}\" could not be rasterised: {}", sprite.Name(), error);
        return nullptr;
    }
    ++delivered;
    if (keep) KeepInFolder(key, sprite.ContentHash(), *s);
    return s;
}

SDL_Surface* RasterCache::ForDraw(const Sprite& sprite, PixelSize size, bool& pending, bool standIn, KeptPixels* kept) {
    pending = false;
    uint32_t flat = 0;
    if (!asyncDraws || sprite.IsFlatColour(flat)) return Finished(sprite, size);
    Key key = MakeKey(sprite, size);
    NoteStartPicture(key);
    if (SDL_Surface* s = TakeReady(key, sprite.ContentHash(), kept); s || (kept && *kept)) return s;
    if (failed.count(key)) return nullptr;
    // Nothing of this sprite drawn yet and its size on the move (a pulse, a pop-in): a picture of
    // it at a nearby size, there or on its way, does. Asking for each frame's size instead makes
    // every picture stale when it arrives, and holds the screen until the motion stops.
    if (!standIn && !inFlight.count(key)) {
        for (const auto& [other, entry] : ready)
            if (other.name == key.name && Nearby(other, key)) {
                Key near = other;  // the entry goes when taken
                if (SDL_Surface* s = TakeReady(near, sprite.ContentHash(), kept); s || (kept && *kept)) return s;
                break;
            }
        for (const Key& other : inFlight)
            if (other.name == key.name && Nearby(other, key)) {
                key = other;
                break;
            }
    }
    if (!inFlight.count(key)) {
        inFlight.insert(key);
        asked.push_back({std::make_shared<const Sprite>(sprite), key});
    }
    pending = true;
    if (!standIn) {
        ++pendingThisDraw;
        missingThisDraw.push_back(key);
    }
    return nullptr;
}

void RasterCache::Prefetch(const Sprite& sprite, PixelSize size) {
    uint32_t flat = 0;
    if (sprite.IsFlatColour(flat)) return;
    Key key = MakeKey(sprite, size);
    if (ready.count(key) || inFlight.count(key)) return;
    Submit(sprite, key);
}

void RasterCache::StartAsked() {
    if (asked.empty()) return;  // every frame phase asks
    std::vector<Asked> now;
    now.swap(asked);
    for (Asked& a : now) Start(a.source, a.key);
}

void RasterCache::Submit(const Sprite& sprite, const Key& key) {
    inFlight.insert(key);
    Start(std::make_shared<const Sprite>(sprite), key);
}

void RasterCache::Start(const std::shared_ptr<const Sprite>& source, const Key& key) {
    const Sprite& sprite = *source;
    bool keep = !folder.empty() && sprite.GetFormat() == Sprite::Format::Svg;
    std::string file = keep ? EntryFile(key) : "";
    // Both workers go only with the cache, the writer after the workers, so the job may use it.
    RasterWorker* keeper = keep ? &Writer() : nullptr;
    std::weak_ptr<RasterCache*> owner = self;
    PixelSize size{key.width, key.height};
    std::error_code ec;
    int bands = source->Bands(size);
    if (bands > 1 && !(keep && fs::exists(file, ec))) return SubmitBands(source, key, bands, file, keeper);
    Workers().Run(
        [source, key, file, owner, keeper, backlog = &writeBacklog, dir = folder, max = maxBytes, w = &world, size] {
            auto d = std::make_shared<Delivery>();
            d->key = key;
            d->contentHash = source->ContentHash();
            bool fromFolder = keeper && (GoesUpFromFolder(size)
                                             ? CheckEntry(file, key.name, d->contentHash, size, d->kept, d->damaged)
                                             : ReadEntry(file, key.name, d->contentHash, size, d->surface, d->damaged));
            if (!fromFolder) d->surface = source->RasteriseNow(size, d->error);
            if (!fromFolder && d->surface && keeper)
                KeepMade(*keeper, *backlog, file, key.name, d->contentHash, d->surface, d->kept, dir, max);
            w->Post([owner, d] {
                if (auto alive = owner.lock()) (*alive)->Deliver(*d);
            });
        });
}

// The bands of one picture on their way: each worker puts its band in place; the last one hands
// the whole picture over.
struct RasterCache::Assembly {
    std::shared_ptr<Delivery> delivery = std::make_shared<Delivery>();
    std::atomic<int> left{0};
    std::atomic<bool> failed{false};  // the first band to fail writes the error, alone
};

void RasterCache::SubmitBands(const std::shared_ptr<const Sprite>& source, const Key& key, int bands,
                              const std::string& file, RasterWorker* keeper) {
    PixelSize size{key.width, key.height};
    auto assembly = std::make_shared<Assembly>();
    assembly->delivery->key = key;
    assembly->delivery->contentHash = source->ContentHash();
    assembly->delivery->surface = Sprite::NewBandedPicture(size);
    if (!assembly->delivery->surface) assembly->delivery->error = SDL_GetError();
    assembly->left = bands;
    std::weak_ptr<RasterCache*> owner = self;
    for (int band = 0; band < bands; ++band)
        Workers().Run([source, assembly, band, file, owner, keeper, backlog = &writeBacklog, dir = folder,
                       max = maxBytes, w = &world] {
            Delivery& d = *assembly->delivery;
            if (d.surface && !assembly->failed) {
                std::string error;
                if (!source->RasteriseBandInto(*d.surface, band, error) && !assembly->failed.exchange(true))
                    d.error = error;
            }
            if (assembly->left.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
            if (assembly->failed && d.surface) {
                SDL_FreeSurface(d.surface);
                d.surface = nullptr;
            }
            if (d.surface && keeper)
                KeepMade(*keeper, *backlog, file, d.key.name, d.contentHash, d.surface, d.kept, dir, max);
            w->Post([owner, delivery = assembly->delivery] {
                if (auto alive = owner.lock()) (*alive)->Deliver(*delivery);
            });
        });
}

void RasterCache::Deliver(Delivery& d) {
    inFlight.erase(d.key);
    if (!d.damaged.empty())
        Log::Warningf("The kept picture of \"{}\" at {}x{} is damaged ({}); it is made again", d.key.name, d.key.width,
                      d.key.height, d.damaged);
    if (!d.surface && !d.kept) {
        Log::Errorf("Sprite \"{}\" could not be rasterised: {}", d.key.name, d.error);
        failed.insert(d.key);
        arrivedSinceDraw = true;  // drawn without it from now on
        return;
    }
    auto r = std::make_unique<Ready>();
    std::swap(r->surface, d.surface);
    r->kept = std::move(d.kept);
    r->contentHash = d.contentHash;
    r->frame = world.GetTime().frameCount;
    ready[d.key] = std::move(r);
    arrivedSinceDraw = true;
    auto bytes = [](const Ready& e) { return e.surface ? PictureBytes(*e.surface) : 0; };
    uint64_t total = 0;
    for (const auto& [key, entry] : ready) total += bytes(*entry);
    while (total > kReadyMaxBytes && ready.size() > 1) {
        auto oldest = std::min_element(ready.begin(), ready.end(),
                                       [](const auto& a, const auto& b) { return a.second->frame < b.second->frame; });
        total -= bytes(*oldest->second);
        ready.erase(oldest);
    }
}

void RasterCache::KeepInFolder(const Key& key, uint64_t contentHash, const SDL_Surface& picture) {
    QueueWrite(Writer(), writeBacklog, EntryFile(key), key.name, contentHash, picture, folder, maxBytes);
}

int RasterCache::PrefetchStartPictures(int screenWidth, int screenHeight) {
    if (folder.empty()) return 0;
    std::string file = StartListFile(folder, screenWidth, screenHeight);
    std::error_code ec;
    uintmax_t length = fs::file_size(file, ec);
    if (ec || length > kMaxStartListBytes) return 0;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    int started = 0;
    while (started < kMaxStartPictures && std::getline(in, line)) {
        std::istringstream fields(line);
        int w = 0, h = 0;
        std::string name;
        if (!(fields >> w >> h) || !std::getline(fields >> std::ws, name)) continue;
        if (w < 1 || h < 1 || w > Sprite::kMaxRasterSize || h > Sprite::kMaxRasterSize || name.empty()) continue;
        // Quietly: a sprite that is gone since is simply not made ahead.
        std::string path = world.GetResources().FindFile("sprites", name);
        if (path.empty()) continue;
        if (auto sprite = Sprite::Load(name)) {
            Prefetch(*sprite, {w, h});
            ++started;
        }
    }
    return started;
}

void RasterCache::WriteStartList(int screenWidth, int screenHeight) {
    if (folder.empty() || startPictures.empty()) return;
    std::string text;
    for (const Key& k : startPictures)
        text += std::to_string(k.width) + " " + std::to_string(k.height) + " " + k.name + "\n";
    Writer().Run(
        [text, dir = folder, file = StartListFile(folder, screenWidth, screenHeight)] {
            std::error_code ec;
            fs::create_directories(dir, ec);
            std::string temp = file + ".part";
            bool ok = static_cast<bool>(std::ofstream(temp, std::ios::binary) << text);
            if (ok) fs::rename(temp, file, ec);
            if (!ok || ec) fs::remove(temp, ec);
        },
        true);
}

bool RasterCache::DrawWanted() const {
    if (!holding) return true;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - holdingSince).count() >= kHoldSeconds)
        return true;
    if (!arrivedSinceDraw) return false;
    return std::none_of(heldFor.begin(), heldFor.end(), [this](const Key& key) { return inFlight.count(key) > 0; });
}

bool RasterCache::EndDraw(int screenWidth, int screenHeight) {
    arrivedSinceDraw = false;
    lastDrawPending = pendingThisDraw;
    pendingThisDraw = 0;
    heldFor.swap(missingThisDraw);
    missingThisDraw.clear();
    auto now = std::chrono::steady_clock::now();
    if (lastDrawPending == 0) {
        holding = false;
        if (delivered > 0 && firstWholeFrame < 0) {
            firstWholeFrame = world.GetTime().frameCount;
            WriteStartList(screenWidth, screenHeight);
        }
        return true;
    }
    if (!holding) {
        holding = true;
        holdingSince = now;
    }
    return std::chrono::duration<double>(now - holdingSince).count() >= kHoldSeconds;
}

void RasterCache::MarkShown() {
    lastDrawEnd = std::chrono::steady_clock::now();
    if (firstWholeFrame >= 0 && firstWholeShown == std::chrono::steady_clock::time_point{})
        firstWholeShown = lastDrawEnd;
}

void RasterCache::WaitForWorkers() {
    StartAsked();
    if (workers) workers->WaitIdle();
    if (writer) writer->WaitIdle();
}

void RasterCache::OnPhase(FramePhase phase) {
    StartAsked();  // a caller drew without starting them
    if (phase == FramePhase::Render) {
        pendingThisDraw = 0;
        missingThisDraw.clear();
        return;
    }
    if (phase != FramePhase::EndOfFrame || ready.empty()) return;
    int64_t frame = world.GetTime().frameCount;
    std::erase_if(ready, [frame](const auto& entry) { return frame - entry.second->frame > kReadyFrames; });
}

RasterCache::SyncDraws::SyncDraws(RasterCache* c) : cache(c) {
    if (!cache) return;
    was = cache->asyncDraws;
    cache->asyncDraws = false;
}

RasterCache::SyncDraws::~SyncDraws() {
    if (cache) cache->asyncDraws = was;
}

}  // namespace Engine
