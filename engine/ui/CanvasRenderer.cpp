#include "engine/ui/CanvasRenderer.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalker.h"

namespace Engine {

void CanvasRenderer::Draw(World& world, Renderer& renderer, const ScreenMapping& mapping) {
    Canvas::FitRootCanvases(world, mapping.Width(), mapping.Height());
    // The walk that draws also records what pointers can hit, when the record is out of date.
    UiHitIndex* record = nullptr;
    if (auto* events = world.FindSystem<EventSystem>(); events && !events->Hits().Current(world, mapping)) {
        record = &events->Hits();
        record->Begin(world, mapping);
    }
    DrawContext context(renderer, mapping);
    auto draw = [&](const UiNode& node) {
        if (record) record->Record(node);
        if (!node.enabled) return;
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
    };
    UiWalker::Walk(world, mapping, draw, record ? &record->Trail() : nullptr);
    context.Flush();
    context.SetClip(0, nullptr);
    if (record) record->End(world);
}

}  // namespace Engine
