#pragma once
// Lays the active children of its object out in a row, left to right in sibling order, every
// frame: `padding` canvas units before the first and after the last, `spacing` between them, each
// vertically centred. A child's width is that of its rect as scaled and turned (a cell turned by
// 90 degrees takes its height), so scaled or rotated cells never overlap. The object's own width
// follows the row (its height is left alone), so a scroll view knows how far it may scroll. A
// child that changes its place among its siblings (a cell put back as the last one) is laid out
// anew in the same frame's late update.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class HorizontalLayout : public Component {
public:
    float spacing = 20;
    float padding = 20;

    static void Reflect(TypeBuilder<HorizontalLayout>& b);

    // Places the children now (the late update does it every frame).
    void Layout();

protected:
    void LateUpdate() override { Layout(); }
};

}  // namespace Engine
