#pragma once
// A picture on a canvas: a sprite (or, without one, a plain rectangle of its colour) drawn over
// its object's rect through the full world transform, tinted by its colour. Filled images show a
// part of the picture (see FillMesh). With preserveAspect the picture keeps the sprite's aspect
// inside the rect (placed by the pivot); pointers still hit the whole rect.
//
// A still image draws from what it built last: its mesh and picture rect are kept while its rect,
// pivot, sprite size, fill and aspect stay the same, and the picture's size in pixels while its
// world matrix and the screen's scale do, so that drawing it again costs a copy of its vertices.
// The inputs are compared at each draw rather than flagged by setters, so fields written
// directly (by data or a tween) are seen too.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/draw/Mesh.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/FillMesh.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageType { Simple = 0, Filled = 1 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    static void Reflect(TypeBuilder<Image>& b);

    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    // Sizes the rect to the sprite's native size (canvas units); nothing without a sprite.
    void SetNativeSize();
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }

    // The rectangle the picture covers, in the object's local units.
    Rect DrawRect() const;
    // The triangles drawn, in local units (replaces the contents of `out`).
    void BuildMesh(Mesh& out) const;
    void Draw(DrawContext& context) override;

private:
    // What the mesh is built from (the sprite only through its size, and only where it counts).
    struct MeshInputs {
        Rect rect;
        Vec2 pivot;
        Vec2 native;
        ImageType type;
        FillMethod fillMethod;
        int fillOrigin;
        float fillAmount;
        bool fillClockwise;
        bool preserveAspect;
        bool Same(const MeshInputs& o) const;
    };
    MeshInputs Inputs() const;
    Rect DrawRect(const MeshInputs& in) const;
    // The mesh for the image as it is now, built again only when its inputs changed.
    const Mesh& CurrentMesh();
    Vec2 CurrentPixelSize(const DrawContext& context);

    Mesh mesh;
    Rect drawRect;
    MeshInputs builtFrom{};
    bool built = false;
    Mat4 sizedAt;  // the world matrix the pixel size was measured through
    float sizedPpu = 0;
    Vec2 pixelSize;
};

}  // namespace Engine
