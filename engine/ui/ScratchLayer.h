#pragma once
// Draws a coloured layer through its scratch material: put on the object of the layer's image,
// it draws the composed picture (colour where the mask reveals it, inside the surface) over that
// image's rect, tinted by the image's colour, while the image itself stays switched off. Never a
// pointer target. Without a material it draws nothing.

#include <memory>

#include "engine/core/TypeRegistry.h"
#include "engine/draw/Mesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScratchMaterial.h"

namespace Engine {

class Image;

class ScratchLayer : public Graphic {
public:
    ScratchLayer() { raycastTarget = false; }
    static void Reflect(TypeBuilder<ScratchLayer>&) {}

    void SetMaterial(std::shared_ptr<ScratchMaterial> m) { material = std::move(m); }
    const std::shared_ptr<ScratchMaterial>& Material() const { return material; }

    void Draw(DrawContext& context) override;

private:
    std::shared_ptr<ScratchMaterial> material;
    Mesh quad;
};

}  // namespace Engine
