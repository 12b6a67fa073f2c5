#include "engine/ui/Image.h"

#include "engine/draw/DrawContext.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Image)

void Image::Reflect(TypeBuilder<Image>& b) {
    b.Inherit<Graphic>();
    b.Field("sprite", &Image::sprite).Field("type", &Image::type).Field("fillMethod", &Image::fillMethod);
    b.Field("fillOrigin", &Image::fillOrigin).Field("fillAmount", &Image::fillAmount);
    b.Field("fillClockwise", &Image::fillClockwise).Field("preserveAspect", &Image::preserveAspect);
}

void Image::SetNativeSize() {
    if (!sprite || !GetGameObject()) return;
    Vec2 size = sprite->NativeSize();
    GetGameObject()->SetSizeWithCurrentAnchors(0, size.x);
    GetGameObject()->SetSizeWithCurrentAnchors(1, size.y);
}

Rect Image::DrawRect() const {
    const GameObject* go = GetGameObject();
    Rect r = go ? go->LocalRect() : Rect{};
    if (!preserveAspect || !sprite || r.width <= 0 || r.height <= 0) return r;
    Vec2 native = sprite->NativeSize();
    Vec2 pivot = go->GetRectTransform() ? go->GetRectTransform()->pivot : Vec2{0.5f, 0.5f};
    float spriteRatio = native.x / native.y, rectRatio = r.width / r.height;
    if (rectRatio > spriteRatio) {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    } else {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    }
    return r;
}

void Image::BuildMesh(Mesh& out) const {
    out.Clear();
    Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    if (type == ImageType::Filled) FillMesh::Build(fillMethod, fillOrigin, fillAmount, fillClockwise, r, out);
    else out.AddQuad(r.Min(), r.Max(), {0, 1}, {1, 0});
}

void Image::Draw(DrawContext& context) {
    Color c = DrawColor(context.GroupAlpha());
    if (c.a <= 0) return;
    BuildMesh(scratch);
    if (scratch.Empty()) return;
    SDL_Texture* texture = nullptr;
    if (sprite) {
        Rect r = DrawRect();
        texture = context.SpriteTexture(*sprite, context.PixelSize({r.width, r.height}));
    }
    context.DrawMesh(scratch, texture, c);
}

}  // namespace Engine
