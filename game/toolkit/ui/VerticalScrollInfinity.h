#pragma once
// The endless strip standing upright: items stacked from the top of the mask down, x always 0,
// drifting up by default. Layout in the mask's anchored units (h: an item's height, s: its
// local x scale):
//   first item: y = mask height / 2 - h / 2 - spacing (its scale is not used);
//   to the end:  y = p.y - p.h * p.s / 2 - h * s / 2 - spacing, p the child before it;
//   to the front: y = p.y + spacing + h * s (the moving item's own size counts twice and p's
//   not at all, so items of different sizes close up unevenly at the top; kept as authored).
// Items wrap to the end once above the limit point's y, to the front once below minus it.

#include "game/toolkit/ui/ScrollInfinityBase.h"

namespace Brix::UIExtend {

class VerticalScrollInfinity : public ScrollInfinityBase {
public:
    void MoveDelta(float delta) override;
    void UpdateMoveDir(Engine::Vec2 currentVtDrag) override;
    void SetFirstPosition(Engine::GameObject* item) override;
    void UpdateChild() override;
    void SetItemAsLast(Engine::GameObject* item) override;
    void SetItemAsFirst(Engine::GameObject* item) override;
    bool IsVertical() const override { return true; }

    static void Reflect(Engine::TypeBuilder<VerticalScrollInfinity>& b) { b.Inherit<ScrollInfinityBase>(); }

protected:
    Engine::Vec2 LeadingPosition(Engine::GameObject* item) const override;
    Engine::Vec2 DriftFor(float seconds) const override { return {0, seconds * velocity}; }
};

}  // namespace Brix::UIExtend
