#include "engine/draw/SizeHysteresis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {

// A size is held while it stays within a pixel of where it stopped; the slow end of an ease
// drifts further than that and is still moving.
bool Held(PixelSize a, PixelSize b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; }

int64_t Area(PixelSize s) { return static_cast<int64_t>(s.x) * s.y; }

}  // namespace

PixelSize SizeHysteresis::Scaled(PixelSize size, float factor, PixelSize limit) {
    float x = static_cast<float>(size.x) * factor, y = static_cast<float>(size.y) * factor;
    // No more than the screen can show of it: a draw larger than the screen both ways shows at
    // most the screen; a panorama shows its full height while it scrolls through its length.
    float cover = std::max(static_cast<float>(limit.x) / x, static_cast<float>(limit.y) / y);
    float most = static_cast<float>(Sprite::kMaxRasterSize);
    float fit = std::min({1.0f, cover, most / x, most / y});
    return {std::max(1, static_cast<int>(std::lround(x * fit))), std::max(1, static_cast<int>(std::lround(y * fit)))};
}

bool SizeHysteresis::Fits(PixelSize held, PixelSize wanted) const {
    auto axis = [this](int h, int w) {
        return h <= w + 1 && h >= w - std::max(1, static_cast<int>(tuning.slack * static_cast<float>(w)));
    };
    return axis(held.x, wanted.x) && axis(held.y, wanted.y);
}

bool SizeHysteresis::Idle(int64_t frame) const {
    if (motionSeen >= frame - 2) return false;
    return std::none_of(wishes.begin(), wishes.end(), [frame](const Wish& w) { return w.seen >= frame - 2; });
}

int SizeHysteresis::Closest(const std::vector<PixelSize>& held, PixelSize wanted, bool fitting) const {
    int best = -1;
    int bestDistance = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        if (fitting && !Fits(held[i], wanted)) continue;
        int distance = std::abs(held[i].x - wanted.x) + std::abs(held[i].y - wanted.y);
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

int SizeHysteresis::Usable(const std::vector<PixelSize>& held, PixelSize wanted) const {
    // The least shrunk of those at least as large; else the least stretched within maxStretch.
    int larger = -1, smaller = -1;
    for (size_t i = 0; i < held.size(); ++i) {
        PixelSize h = held[i];
        int index = static_cast<int>(i);
        if (h.x >= wanted.x && h.y >= wanted.y) {
            if (larger < 0 || Area(h) < Area(held[static_cast<size_t>(larger)])) larger = index;
        } else if (static_cast<float>(h.x) * tuning.maxStretch >= static_cast<float>(wanted.x) &&
                   static_cast<float>(h.y) * tuning.maxStretch >= static_cast<float>(wanted.y)) {
            if (smaller < 0 || Area(h) > Area(held[static_cast<size_t>(smaller)])) smaller = index;
        }
    }
    return larger >= 0 ? larger : smaller;
}

SizeHysteresis::Wish& SizeHysteresis::WishFor(PixelSize wanted, int64_t frame) {
    std::erase_if(wishes, [frame](const Wish& w) { return w.seen < frame - 1; });
    for (Wish& w : wishes) {
        if (Held(w.size, wanted)) {
            w.seen = frame;
            return w;
        }
    }
    return wishes.emplace_back(Wish{wanted, frame, frame});
}

void SizeHysteresis::NoteMotion(PixelSize wanted, int64_t frame) {
    if (motionSeen < frame - 1) {
        motionSince = frame;
        motionLargest = wanted;
    } else {
        motionLargest = {std::max(motionLargest.x, wanted.x), std::max(motionLargest.y, wanted.y)};
    }
    motionSeen = frame;
}

SizeHysteresis::Choice SizeHysteresis::Choose(const std::vector<PixelSize>& held, PixelSize wanted, float restLength,
                                              PixelSize limit, int64_t frame) {
    int fit = Closest(held, wanted, true);
    if (fit >= 0) return {fit, {}};
    const Wish& wish = WishFor(wanted, frame);
    NoteMotion(wanted, frame);
    if (held.empty()) return {-1, wanted};
    int use = Usable(held, wanted);
    PixelSize h = use >= 0 ? held[static_cast<size_t>(use)] : PixelSize{};
    bool stretched = use >= 0 && (h.x < wanted.x || h.y < wanted.y);
    // A larger raster only costs memory: it is replaced once the size has really come to rest,
    // not at the slow turn of a swing or a breath (which would make a raster every swing).
    int still = use >= 0 && !stretched ? tuning.restFrames : tuning.settleFrames;
    if (frame - wish.since >= still) return {-1, wanted};
    if (use >= 0) {
        if (stretched && frame - motionSince >= tuning.longMotionFrames) {
            motionSince = frame;
            return {-1, Scaled(motionLargest, 1.0f, limit)};
        }
        return {use, {}};
    }
    // Outgrown: made ahead, up to the size at rest when that is further.
    float length = static_cast<float>(std::max(wanted.x, wanted.y));
    float lead = std::max(tuning.maxStretch, restLength / length);
    return {-1, Scaled(wanted, lead, limit)};
}

}  // namespace Engine
