/*
 * Draws a ScratchMaterial's composed texture as one tinted quad over the rect of the Image on the
 * same object, or over the object's own rect without one.
 */
#include "engine/ui/ScratchLayer.h"

#include "engine/draw/DrawContext.h"
#include "engine/ui/Image.h"

namespace Engine {

ENGINE_REGISTER_TYPE(ScratchLayer)

void ScratchLayer::Draw(DrawContext& context) {
    if (!material) return;
    const Image* image = GetComponent<Image>();
    Engine::Rect r = image ? image->DrawRect() : GetGameObject()->LocalRect();
    Color tint = image ? image->DrawColor(context.GroupAlpha()) : DrawColor(context.GroupAlpha());
    SDL_Texture* texture = context.GetRenderer().StreamedTexture(material->Texture());
    if (!texture) return;
    quad.Clear();
    // Mask row 0 is the top while local y points up, so v runs from 1 down to 0.
    quad.AddQuad(r.Min(), r.Max(), {0, 1}, {1, 0});
    context.DrawMesh(quad, texture, tint);
}

}  // namespace Engine
