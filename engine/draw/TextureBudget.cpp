/*
 * Adds up the textures of every registered holder and drops the least recently used until a new
 * one fits. The total is recounted on each call, so holders need not report changes.
 */
#include "engine/draw/TextureBudget.h"

#include <algorithm>

namespace Engine {

int64_t TextureBudget::ForScreen(int width, int height) {
    // A 1920 x 1080 screen gives 3 * 2073600 * 4 = 24883200 bytes.
    return kScreens * std::max(1, width) * static_cast<int64_t>(std::max(1, height)) * 4;
}

int TextureBudget::MakeRoom(int64_t bytes, int64_t frame) {
    owned.clear();
    int64_t held = 0;
    for (TextureHolder* holder : holders) {
        listed.clear();
        holder->AppendHeld(listed);
        for (const HeldTexture& t : listed) {
            held += t.bytes;
            owned.push_back({t, holder});
        }
    }
    if (held + bytes <= budget) return 0;
    std::sort(owned.begin(), owned.end(),
              [](const Owned& a, const Owned& b) { return a.held.lastUsed < b.held.lastUsed; });
    int gone = 0;
    for (const Owned& o : owned) {
        // Sorted by age, so nothing after the first texture used this frame could go either.
        if (held + bytes <= budget || o.held.lastUsed >= frame) break;
        o.holder->Drop(o.held.texture);
        held -= o.held.bytes;
        ++gone;
    }
    dropped += static_cast<uint64_t>(gone);
    return gone;
}

}  // namespace Engine
