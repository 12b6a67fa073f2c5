/*
 * Registers the reflected fields of the drawable base, mixes its draw colour, and notes a layout
 * change when a graphic is destroyed.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace Engine {

ENGINE_REGISTER_TYPE(Graphic)

Graphic::~Graphic() { GameObject::NoteLayoutChange(); }

void Graphic::Reflect(TypeBuilder<Graphic>& b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * stateTint;
    c.a *= groupAlpha;
    return c;
}

void Graphic::Draw(DrawContext&) {}

}  // namespace Engine
