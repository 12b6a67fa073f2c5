#pragma once
// A picture on a canvas: a sprite (or, without one, a plain rectangle of its colour) drawn over
// its object's rect through the full world transform, tinted by its colour. Filled images show a
// part of the picture (see FillMesh). With preserveAspect the picture keeps the sprite's aspect
// inside the rect (placed by the pivot); pointers still hit the whole rect.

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
    Mesh scratch;
};

}  // namespace Engine
