#include "engine/video/VideoImage.h"

#include "engine/core/GameObject.h"
#include "engine/draw/DrawContext.h"

namespace Engine {

ENGINE_REGISTER_TYPE(VideoImage)

void VideoImage::Draw(DrawContext& context) {
    Color c = DrawColor(context.GroupAlpha());
    // No frame yet: nothing is drawn (an empty area, never a plain box of colour).
    if (c.a <= 0 || frame.Empty()) return;
    Rect r = GetGameObject()->LocalRect();
    if (r.width <= 0 || r.height <= 0) return;
    scratch.Clear();
    scratch.AddQuad(r.Min(), r.Max(), {0, 1}, {1, 0});
    auto* texture = frame.Texture(context.GetRenderer());
    if (!texture) return;
    context.DrawMesh(scratch, texture, c);
}

}  // namespace Engine
