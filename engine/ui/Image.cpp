/*
 * Draws a sprite or a plain coloured shape from a cached mesh. Draw gets the mesh from
 * CurrentMesh, which rebuilds it only when its MeshInputs differ from those it was built from,
 * then asks for a texture that suits the size on screen. That size is cached separately, by matrix
 * and pixel scale, and is measured from the drawRect that CurrentMesh leaves behind.
 */
#include "engine/ui/Image.h"

#include <cstring>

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

Image::MeshInputs Image::Inputs() const {
    const GameObject* go = GetGameObject();
    // The values are matched by position, so their order must follow the fields of MeshInputs.
    MeshInputs in{
        go ? go->LocalRect() : Rect{}, {}, {}, type, fillMethod, fillOrigin, fillAmount, fillClockwise, preserveAspect};
    // Native size and pivot are filled in only when they shape the mesh; otherwise a change of
    // sprite or pivot alone causes no rebuild.
    if (preserveAspect && sprite && go) {
        in.native = sprite->NativeSize();
        in.pivot = go->GetRectTransform() ? go->GetRectTransform()->pivot : Vec2{0.5f, 0.5f};
    }
    return in;
}

// Whatever affects the mesh must be compared here, or CurrentMesh goes on returning the old one.
bool Image::MeshInputs::Same(const MeshInputs& o) const {
    return rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width && rect.height == o.rect.height &&
           pivot.x == o.pivot.x && pivot.y == o.pivot.y && native.x == o.native.x && native.y == o.native.y &&
           type == o.type && fillMethod == o.fillMethod && fillOrigin == o.fillOrigin && fillAmount == o.fillAmount &&
           fillClockwise == o.fillClockwise && preserveAspect == o.preserveAspect;
}

Rect Image::DrawRect() const { return DrawRect(Inputs()); }

Rect Image::DrawRect(const MeshInputs& in) const {
    Rect r = in.rect;
    if (!in.preserveAspect || in.native.x <= 0 || in.native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteRatio = in.native.x / in.native.y, rectRatio = r.width / r.height;
    // A square sprite in a 200x100 rect has ratio 1 against 2, so the width shrinks to 100. The
    // spare 100 is shared out by the pivot: at 0.5 the picture moves right by 50.
    if (rectRatio > spriteRatio) {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * in.pivot.x;
    } else {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * in.pivot.y;
    }
    return r;
}

void Image::BuildMesh(Mesh& out) const {
    // Builds afresh into the caller's mesh and leaves the cache alone. A rect without area gives
    // an empty mesh.
    out.Clear();
    Rect r = DrawRect();
    if (r.width <= 0 || r.height <= 0) return;
    if (type == ImageType::Filled) FillMesh::Build(fillMethod, fillOrigin, fillAmount, fillClockwise, r, out);
    else out.AddQuad(r.Min(), r.Max(), {0, 1}, {1, 0});
}

const Mesh& Image::CurrentMesh() {
    MeshInputs in = Inputs();
    if (built && in.Same(builtFrom)) return mesh;
    builtFrom = in;
    built = true;
    drawRect = DrawRect(in);
    mesh.Clear();
    if (drawRect.width <= 0 || drawRect.height <= 0) return mesh;
    if (type == ImageType::Filled) FillMesh::Build(fillMethod, fillOrigin, fillAmount, fillClockwise, drawRect, mesh);
    else mesh.AddQuad(drawRect.Min(), drawRect.Max(), {0, 1}, {1, 0});
    // Zero never equals a positive pixel scale, so the next CurrentPixelSize call measures again
    // even if the matrix is the same.
    sizedPpu = 0;  // the picture's size is measured again
    return mesh;
}

Vec2 Image::CurrentPixelSize(const DrawContext& context) {
    float ppu = context.Mapping().PixelsPerWorldUnit();
    const Mat4& world = context.ObjectMatrix();
    // Bit for bit: a matrix or scale written again unchanged keeps the size.
    if (ppu != sizedPpu || std::memcmp(&world, &sizedAt, sizeof(Mat4)) != 0) {
        sizedAt = world;
        sizedPpu = ppu;
        pixelSize = context.PixelSize({drawRect.width, drawRect.height});
    }
    return pixelSize;
}

void Image::Draw(DrawContext& context) {
    Color c = DrawColor(context.GroupAlpha());
    if (c.a <= 0) return;
    // This must run before CurrentPixelSize, which relies on the drawRect and the reset scale it
    // sets.
    const Mesh& current = CurrentMesh();
    if (current.Empty() || !context.Shows(current)) return;
    SDL_Texture* texture = sprite ? context.SpriteTexture(*sprite, CurrentPixelSize(context)) : nullptr;
    context.DrawMesh(current, texture, c);
}

}  // namespace Engine
