/*
 * Keeps groups of pictures packed into shared textures, each group found by hashing its list of
 * pieces and then comparing the whole list. Get turns a request into a wanted pixel size, lets the
 * group's SizeHysteresis choose between a held sheet and a new one, and calls Build for a new one.
 * Build collects the piece surfaces over as many frames as they need, then Compose packs them,
 * pads their edges and uploads the result. Evict, Drop and the destructor release textures through
 * Destroy, which keeps the byte count in step with what is held.
 */
#include "engine/draw/SpriteSheetCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/draw/Sprite.h"

namespace Engine {

namespace {

int64_t Bytes(PixelSize s) { return static_cast<int64_t>(s.x) * s.y * 4; }

// Order matters: the same pieces listed differently give another key. Sizes go in as raw float
// bits, x in the high half and y in the low. Different lists can still share a key, which GroupFor
// settles by comparing them.
uint64_t KeyOf(const std::vector<SheetPiece>& pieces) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
    for (const SheetPiece& p : pieces) {
        mix(p.sprite ? p.sprite->Id() : 0);
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &p.size.x, 4);
        std::memcpy(&y, &p.size.y, 4);
        mix(static_cast<uint64_t>(x) << 32 | y);
    }
    return h;
}

// Copies row or column pixels of the piece at `r` one pixel outwards on every side (corners too).
void RepeatEdges(SDL_Surface* sheet, SDL_Rect r) {
    // Needs 4-byte pixels and at least one free pixel around `r` inside the sheet; the 32-bit
    // canvas and kPad give both.
    auto* px = static_cast<uint32_t*>(sheet->pixels);
    const int stride = sheet->pitch / 4;
    auto at = [&](int x, int y) -> uint32_t& { return px[static_cast<ptrdiff_t>(y) * stride + x]; };
    for (int y = r.y; y < r.y + r.h; ++y) {
        at(r.x - 1, y) = at(r.x, y);
        at(r.x + r.w, y) = at(r.x + r.w - 1, y);
    }
    // Runs after the side columns and one pixel past them both ways, so the corners copy side
    // pixels that are already filled in.
    for (int x = r.x - 1; x <= r.x + r.w; ++x) {
        at(x, r.y - 1) = at(x, r.y);
        at(x, r.y + r.h) = at(x, r.y + r.h - 1);
    }
}

}  // namespace

// Example with pad 1: pieces 10x20 and 30x10 take 12x22 and 32x12, an area of 648. The square root
// of 712.8 rounds up to 27, so the widest piece sets the width, 32. The first goes at (1, 1); the
// second would reach 44, so it opens a shelf at y 22 and goes at (1, 23). The sheet is 32x34.
bool SheetLayout::Pack(const std::vector<PixelSize>& pieces, int pad, int most, SheetLayout& out) {
    out.at.assign(pieces.size(), {});
    int64_t area = 0;
    int widest = 1;
    for (PixelSize p : pieces) {
        area += static_cast<int64_t>(p.x + 2 * pad) * (p.y + 2 * pad);
        widest = std::max(widest, p.x + 2 * pad);
    }
    // About square, at least as wide as the widest piece: shelves of sorted heights waste little.
    int width = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area) * 1.1))));
    // The width is never below the widest piece, so a piece always fits on an empty shelf and the
    // loop below never closes a shelf with nothing on it.
    if (width > most) return false;
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not pieces, so that `at` keeps the caller's order. Being stable, it gives
    // equal heights the same places every time.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pieces[a].y > pieces[b].y; });
    int x = 0, y = 0, shelf = 0, used = 0;
    for (size_t i : order) {
        int w = pieces[i].x + 2 * pad, h = pieces[i].y + 2 * pad;
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        out.at[i] = {x + pad, y + pad};
        x += w;
        used = std::max(used, x);
        shelf = std::max(shelf, h);
    }
    // Trimmed to the columns really used, which can be fewer than `width`; an empty list gives
    // 1x1.
    out.size = {std::max(1, used), std::max(1, y + shelf)};
    return out.size.y <= most;
}

SpriteSheetCache::SpriteSheetCache(SDL_Renderer* r, SizeHysteresis::Tuning t) : renderer(r), tuning(t) {}

SpriteSheetCache::~SpriteSheetCache() {
    for (auto& [key, group] : groups) {
        for (const Sheet& sheet : group.sheets) Destroy(sheet);
        DropBuilding(group);
    }
}

size_t SpriteSheetCache::Count() const {
    size_t n = 0;
    for (const auto& [key, group] : groups) n += group.sheets.size();
    return n;
}

// The returned reference outlives later insertions, since a rehash of an unordered_multimap does
// not move its elements. Only erasing the group in Evict ends it.
SpriteSheetCache::Group& SpriteSheetCache::GroupFor(const std::vector<SheetPiece>& pieces) {
    uint64_t key = KeyOf(pieces);
    auto [first, last] = groups.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second.pieces == pieces) return it->second;
    auto it = groups.emplace(key, Group(tuning));
    it->second.pieces = pieces;
    return it->second;
}

SheetImage SpriteSheetCache::Get(const SheetRequest& request, PixelSize limit, int64_t frame) {
    if (!request.pieces || request.pieces->empty() || request.extent.x <= 0 || request.extent.y <= 0) return {};
    Group& group = GroupFor(*request.pieces);
    // A failure is remembered for the group, so its pieces are not rasterised again on every
    // frame.
    if (group.failed) return {};
    auto side = [](float px) { return std::max(1, static_cast<int>(std::lround(px))); };
    PixelSize wanted{side(request.extent.x * request.pixelsPerUnit.x),
                     side(request.extent.y * request.pixelsPerUnit.y)};
    wanted = SizeHysteresis::Scaled(wanted, 1.0f, limit);
    heldScratch.clear();
    // Same order as group.sheets, because choice.use is an index into both.
    for (const Sheet& sheet : group.sheets) heldScratch.push_back(sheet.extent);
    SizeHysteresis::Choice choice = group.sizes.Choose(heldScratch, wanted, 0, limit, frame);
    Sheet* sheet =
        choice.use >= 0 ? &group.sheets[static_cast<size_t>(choice.use)] : Build(group, request, choice.make, frame);
    if (group.failed) return {};
    // Still being made: a sheet held already stands in.
    if (!sheet && !group.sheets.empty()) sheet = &group.sheets.back();
    if (!sheet) return {true, nullptr, nullptr};
    // A sheet standing in for an unfinished one is marked as used too, so Evict does not treat it
    // as old while it is on screen.
    sheet->lastUsed = frame;
    return {true, sheet->texture, &sheet->rects};
}

SpriteSheetCache::Sheet* SpriteSheetCache::Build(Group& group, const SheetRequest& request, PixelSize extent,
                                                 int64_t frame) {
    // A new target size makes the surfaces gathered so far useless, so they are freed and
    // collection starts again. With a request extent of 200x400 and a sheet extent of 100x200 both
    // scales are 0.5, and a 50x30 piece is made at 25x15.
    if (group.building.extent != extent) {
        DropBuilding(group);
        group.building.extent = extent;
        float sx = static_cast<float>(extent.x) / request.extent.x,
              sy = static_cast<float>(extent.y) / request.extent.y;
        for (const SheetPiece& p : group.pieces)
            group.building.sizes.push_back(
                {std::clamp(static_cast<int>(std::lround(p.size.x * sx)), 1, Sprite::kMaxRasterSize),
                 std::clamp(static_cast<int>(std::lround(p.size.y * sy)), 1, Sprite::kMaxRasterSize)});
        group.building.surfaces.assign(group.pieces.size(), nullptr);
    }
    Building& b = group.building;
    bool complete = true;
    for (size_t i = 0; i < group.pieces.size(); ++i) {
        // Made on an earlier frame and kept in group.building; only the gaps are asked for again.
        if (b.surfaces[i]) continue;
        bool pending = false;
        b.surfaces[i] = group.pieces[i].sprite->RasteriseForDraw(b.sizes[i], pending, !group.sheets.empty());
        if (pending) {
            // Goes on to the other pieces instead of returning, so that all the missing ones are
            // asked for in the same frame.
            complete = false;
            continue;
        }
        if (!b.surfaces[i]) {
            // Drawn picture by picture instead, where the missing one is logged once.
            group.failed = true;
            DropBuilding(group);
            return nullptr;
        }
    }
    if (!complete) return nullptr;
    Sheet sheet;
    sheet.extent = extent;
    sheet.lastUsed = frame;
    bool ok = Compose(group, sheet);
    // The surfaces are freed whether or not Compose succeeded, as their pixels have been copied or
    // are of no more use.
    DropBuilding(group);
    if (!ok) {
        group.failed = true;
        return nullptr;
    }
    group.sheets.push_back(std::move(sheet));
    return &group.sheets.back();
}

bool SpriteSheetCache::Compose(Group& group, Sheet& sheet) {
    Building& b = group.building;
    // The pixel sizes actually made (a PNG keeps its own).
    std::vector<PixelSize> made;
    for (SDL_Surface* s : b.surfaces) made.push_back({s->w, s->h});
    SheetLayout layout;
    if (!SheetLayout::Pack(made, kPad, Sprite::kMaxRasterSize, layout)) return false;
    // Called before the texture exists. The new sheet is not in group.sheets yet, so a call back
    // into Drop could not remove it.
    if (budget) budget->MakeRoom(Bytes(layout.size), sheet.lastUsed);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, layout.size.x, layout.size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return false;
    SDL_FillRect(canvas, nullptr, 0);
    const float w = static_cast<float>(layout.size.x), h = static_cast<float>(layout.size.y);
    for (size_t i = 0; i < made.size(); ++i) {
        SDL_Rect r{layout.at[i].x, layout.at[i].y, made[i].x, made[i].y};
        // Copies colour and alpha unchanged. Blending onto the transparent canvas would multiply
        // the colour by its alpha: 200 at half alpha would become about 100.
        SDL_SetSurfaceBlendMode(b.surfaces[i], SDL_BLENDMODE_NONE);
        SDL_BlitSurface(b.surfaces[i], nullptr, canvas, &r);
        RepeatEdges(canvas, r);
        // Covers the piece without its padding: a 10x20 piece at (1, 1) in a 32x34 sheet gets u
        // from 1/32 to 11/32 and v from 1/34 to 21/34.
        sheet.rects.push_back({{static_cast<float>(r.x) / w, static_cast<float>(r.y) / h},
                               {static_cast<float>(r.x + r.w) / w, static_cast<float>(r.y + r.h) / h}});
    }
    sheet.texture = SDL_CreateTextureFromSurface(renderer, canvas);
    SDL_FreeSurface(canvas);
    if (!sheet.texture) {
        Log::Errorf("A sheet of {} pictures could not become a texture: {}", made.size(), SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(sheet.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sheet.texture, SDL_ScaleModeLinear);
    sheet.size = layout.size;
    ++stats.made;
    stats.bytes += Bytes(sheet.size);
    if (Bytes(sheet.size) > Bytes(stats.largest)) stats.largest = sheet.size;
    return true;
}

void SpriteSheetCache::DropBuilding(Group& group) {
    // Entries may still be null for pieces not made yet; SDL_FreeSurface ignores those.
    for (SDL_Surface* s : group.building.surfaces) SDL_FreeSurface(s);
    group.building = {};
}

void SpriteSheetCache::AppendHeld(std::vector<HeldTexture>& out) const {
    for (const auto& [key, group] : groups)
        for (const Sheet& sheet : group.sheets) out.push_back({sheet.texture, sheet.lastUsed, Bytes(sheet.size)});
}

void SpriteSheetCache::Drop(SDL_Texture* texture) {
    // The group stays (its sizes in motion, a sheet being built); Evict lets it go.
    for (auto& [key, group] : groups) {
        auto it = std::find_if(group.sheets.begin(), group.sheets.end(),
                               [texture](const Sheet& s) { return s.texture == texture; });
        if (it == group.sheets.end()) continue;
        Destroy(*it);
        group.sheets.erase(it);
        // A texture belongs to one sheet, so the search ends here; an unknown texture changes
        // nothing.
        return;
    }
}

// A Sheet does not free its texture itself, so this must run once before a sheet is erased, or the
// texture leaks and stats.bytes stays too high.
void SpriteSheetCache::Destroy(const Sheet& sheet) {
    SDL_DestroyTexture(sheet.texture);
    stats.bytes -= Bytes(sheet.size);
}

// Example: at frame 1000 with maxAge 600 and staleAge 60, a sheet last used at 930 goes if another
// was used at 990, but stays until it is older than frame - 600 if it is the newest of its group.
void SpriteSheetCache::Evict(int64_t frame, int64_t maxAge, int64_t staleAge) {
    for (auto it = groups.begin(); it != groups.end();) {
        Group& group = it->second;
        int64_t newest = 0;
        for (const Sheet& sheet : group.sheets) newest = std::max(newest, sheet.lastUsed);
        std::erase_if(group.sheets, [&](const Sheet& sheet) {
            bool old = sheet.lastUsed < frame - maxAge;
            bool stale = sheet.lastUsed < frame - staleAge && sheet.lastUsed < newest;
            if (old || stale) Destroy(sheet);
            return old || stale;
        });
        // A group no longer drawn gives up the pictures of a sheet it was still waiting for.
        if (group.sizes.Idle(frame)) DropBuilding(group);
        // A failed group is kept even when empty, since erasing it would forget the failure and
        // start the rasterising again.
        if (group.sheets.empty() && !group.failed && group.sizes.Idle(frame)) {
            it = groups.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
