#pragma once
// A limit on the texture bytes one renderer holds at once (sprites, sheets and texts together),
// in proportion to the screen's area. Before a cache makes a texture it asks the budget for room;
// when the textures held and the new one would pass the limit, the ones drawn longest ago go
// first, until it fits. A texture drawn on the current frame never goes (a batch of the frame may
// still point at it), so a screen that needs more than the budget to draw keeps what it draws
// and only then lets the limit go.
//
// Textures are counted at 4 bytes a pixel. A texture that went comes back from the raster cache
// the next time it is drawn. Main thread only.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace Engine {

// One texture a cache holds, as the budget sees it.
struct HeldTexture {
    SDL_Texture* texture = nullptr;
    int64_t lastUsed = 0;  // the renderer's frame it was last drawn on
    int64_t bytes = 0;
};

// What a cache shows the budget: its textures and a way to destroy one of them.
class TextureHolder {
public:
    virtual ~TextureHolder() = default;
    // Adds every texture held now to `out`.
    virtual void AppendHeld(std::vector<HeldTexture>& out) const = 0;
    // Destroys `texture`, one of those listed; the holder keeps its other state (sizes in motion,
    // pictures that could not be made).
    virtual void Drop(SDL_Texture* texture) = 0;
};

class TextureBudget {
public:
    // Screens' worth of pixels the textures of a renderer may hold together: the screen drawn,
    // the panel over it, and pictures of the screen before while they fade out.
    static constexpr int64_t kScreens = 3;
    // The budget for a drawing area of `width` x `height` pixels.
    static int64_t ForScreen(int width, int height);

    // `budgetBytes` at least 0. Holders are added once and must outlive the budget's use of them.
    explicit TextureBudget(int64_t budgetBytes) : budget(budgetBytes) {}
    void SetBudget(int64_t budgetBytes) { budget = budgetBytes; }
    int64_t Budget() const { return budget; }
    void Add(TextureHolder& holder) { holders.push_back(&holder); }

    // Makes room for a new texture of `bytes` on `frame`: destroys the textures drawn longest ago
    // (before `frame`) until those held and the new one fit the budget, or none is left to go.
    // Returns how many went.
    int MakeRoom(int64_t bytes, int64_t frame);
    // The same without a new texture (a screen smaller than before, or at the end of a frame).
    int Trim(int64_t frame) { return MakeRoom(0, frame); }
    // Textures destroyed to fit the budget so far.
    uint64_t Dropped() const { return dropped; }

private:
    struct Owned {
        HeldTexture held;
        TextureHolder* holder = nullptr;
    };
    int64_t budget;
    std::vector<TextureHolder*> holders;
    std::vector<HeldTexture> listed;
    std::vector<Owned> owned;
    uint64_t dropped = 0;
};

}  // namespace Engine
