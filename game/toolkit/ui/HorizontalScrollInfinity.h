#pragma once
// The endless strip lying flat: items side by side from the left of the mask, y always 0,
// drifting left by default. Layout in the mask's anchored units (w: an item's width; scale is
// not used):
//   first item: x = w / 2 - mask width / 2 + spacing;
//   to the end:  x = p.x + p.w / 2 + w / 2 + spacing, p the child before it;
//   to the front: x = p.x - spacing - w (the moving item's own width counts twice; kept).
// Items wrap to the end once left of the limit point's x, to the front once right of minus it.

#include "game/toolkit/ui/ScrollInfinityBase.h"

namespace Brix::UIExtend {

class HorizontalScrollInfinity : public ScrollInfinityBase {
public:
    void MoveDelta(float delta) override;
    void UpdateMoveDir(Engine::Vec2 currentVtDrag) override;
    void SetFirstPosition(Engine::GameObject* item) override;
    void UpdateChild() override;
    void SetItemAsLast(Engine::GameObject* item) override;
    void SetItemAsFirst(Engine::GameObject* item) override;
    bool IsVertical() const override { return false; }

    static void Reflect(Engine::TypeBuilder<HorizontalScrollInfinity>& b) { b.Inherit<ScrollInfinityBase>(); }

protected:
    Engine::Vec2 LeadingPosition(Engine::GameObject* item) const override;
    Engine::Vec2 DriftFor(float seconds) const override { return {-(seconds * velocity), 0}; }
};

}  // namespace Brix::UIExtend
