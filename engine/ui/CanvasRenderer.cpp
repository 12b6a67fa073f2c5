#include "engine/ui/CanvasRenderer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalker.h"

namespace Engine {

void CanvasRenderer::Draw(World& world, Renderer& renderer, const ScreenMapping& mapping) {
    for (Canvas* c : Canvas::DrawOrder(world))
        if (c->IsRootCanvas()) c->FitToScreen(mapping.Width(), mapping.Height());
    DrawContext context(renderer, mapping);
    UiWalker::Walk(world, mapping, [&](const UiNode& node) {
        if (node.clip.Clipped()) {
            SDL_Rect clip{static_cast<int>(std::floor(node.clip.boundsMin.x)),
                          static_cast<int>(std::floor(node.clip.boundsMin.y)), 0, 0};
            clip.w = std::max(0, static_cast<int>(std::ceil(node.clip.boundsMax.x)) - clip.x);
            clip.h = std::max(0, static_cast<int>(std::ceil(node.clip.boundsMax.y)) - clip.y);
            // An empty clip rect would mean "no clip" to SDL: skip what a closed mask hides.
            if (clip.w == 0 || clip.h == 0) return;
            context.SetClip(node.clip.id, &clip);
        } else {
            context.SetClip(0, nullptr);
        }
        context.SetObject(node.world, node.alpha);
        node.graphic.Draw(context);
    });
    context.Flush();
    context.SetClip(0, nullptr);
}

}  // namespace Engine
