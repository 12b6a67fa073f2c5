#pragma once
// Base of what draws on a canvas (images, texts, particle effects). A graphic draws inside its
// object's rect and, when it is a raycast target, makes its rect hittable by pointers.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class DrawContext;

class Graphic : public Component {
public:
    // A record of what pointers can hit may point at this graphic: its going away is a change.
    ~Graphic() override;

    Color color = Color::White();
    bool raycastTarget = true;

    static void Reflect(TypeBuilder<Graphic>& b);

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // A tint laid over the colour by a selectable (pressed); not saved, not copied.
    void SetStateTint(Color tint) { stateTint = tint; }
    Color StateTint() const { return stateTint; }
    // What is drawn: colour x state tint, with alpha multiplied by the enclosing groups' alpha.
    Color DrawColor(float groupAlpha) const;

    // Draws the graphic; the context carries the object's world matrix. Nothing by default.
    virtual void Draw(DrawContext& context);

private:
    Color stateTint = Color::White();
};

}  // namespace Engine
