/*
 * Moves, orders and wraps the items of an upright strip. Sibling order under the mask is the
 * layout order, child 0 at the top, so a wrap changes the sibling index first and then places the
 * item from its new neighbour. currentState decides which end is checked, which is why
 * UpdateMoveDir sets it before calling UpdateChild. An item pulled out is no child of the mask and
 * is not touched.
 */
#include "game/toolkit/ui/VerticalScrollInfinity.h"

#include "engine/core/TypeRegistry.h"

namespace Brix::UIExtend {

ENGINE_REGISTER_TYPE(VerticalScrollInfinity)

namespace {
float Height(const Engine::GameObject* go) { return go->Size().y; }
float Scale(const Engine::GameObject* go) { return go->LocalScale().x; }
}  // namespace

// For an unrotated mask with a world scale of 0.01, a delta of 0.5 becomes 50 anchored units.
void VerticalScrollInfinity::MoveDelta(float delta) {
    Engine::GameObject* mask = maskTrans.Get();
    if (!mask) return;
    // The same world movement for every item is one movement in the mask's own units, worked out
    // once: the strip moves all its items every frame.
    Engine::Vec2 local = mask->WorldMatrix().Inverse().MultiplyVector({0, delta, 0}).XY();
    for (const auto& child : mask->Children()) child->SetAnchoredPosition(child->AnchoredPosition() + local);
}

// Replaces whatever state was set, Drag and None included, so call it only while the strip is
// being pushed or drifts. A movement of 0 counts as MoveDefault.
void VerticalScrollInfinity::UpdateMoveDir(Engine::Vec2 v) {
    if (v.y < 0 && currentState != State::MoveReverse) currentState = State::MoveReverse;
    else if (v.y >= 0 && currentState != State::MoveDefault) currentState = State::MoveDefault;
    UpdateChild();
}

void VerticalScrollInfinity::SetFirstPosition(Engine::GameObject* item) {
    Engine::GameObject* mask = maskTrans.Get();
    float maskHeight = mask ? Height(mask) : 0;
    item->SetAnchoredPosition({0, maskHeight / 2 - Height(item) / 2 - static_cast<float>(spacing)});
}

// Unlike SetFirstPosition this counts the scale: mask height 600, item height 100, scale 0.5 and
// spacing 10 give 300 - 25 - 10 = 265, against 240 there.
Engine::Vec2 VerticalScrollInfinity::LeadingPosition(Engine::GameObject* item) const {
    Engine::GameObject* mask = maskTrans.Get();
    float maskHeight = mask ? Height(mask) : 0;
    return {0, maskHeight / 2 - Height(item) * Scale(item) / 2 - static_cast<float>(spacing)};
}

void VerticalScrollInfinity::UpdateChild() {
    Engine::GameObject* mask = maskTrans.Get();
    Engine::GameObject* limit = litmitPoint.Get();
    if (!mask || !limit) return;
    float limitY = limit->AnchoredPosition().y;
    // At most one move per child: an item of no height would otherwise wrap for ever.
    const size_t count = mask->ChildCount();
    for (size_t moves = 0; moves < count; ++moves) {
        if (currentState == State::MoveDefault) {
            Engine::GameObject* first = mask->Child(0);
            // Items run from top to bottom, so once the first is within the limit, none below it
            // needs to wrap.
            if (first->AnchoredPosition().y <= limitY) return;
            SetItemAsLast(first);
        } else if (currentState == State::MoveReverse) {
            Engine::GameObject* last = mask->Child(count - 1);
            if (last->AnchoredPosition().y >= -limitY) return;
            SetItemAsFirst(last);
        } else {
            return;
        }
    }
}

void VerticalScrollInfinity::SetItemAsLast(Engine::GameObject* item) {
    item->SetAsLastSibling();
    Engine::GameObject* mask = maskTrans.Get();
    size_t count = mask ? mask->ChildCount() : 0;
    float h = Height(item) * Scale(item);
    // A null mask counts as no children and leaves here too, so the lines below can use the mask
    // and a neighbour unchecked. A lone item ends flush with the mask's bottom.
    if (count < 2) {
        item->SetAnchoredPosition({0, (mask ? -Height(mask) / 2 : 0) + h / 2});
        return;
    }
    Engine::GameObject* p = mask->Child(count - 2);
    float y = p->AnchoredPosition().y - Height(p) * Scale(p) / 2 - h / 2 - static_cast<float>(spacing);
    item->SetAnchoredPosition({0, y});
}

void VerticalScrollInfinity::SetItemAsFirst(Engine::GameObject* item) {
    item->SetAsFirstSibling();
    Engine::GameObject* mask = maskTrans.Get();
    size_t count = mask ? mask->ChildCount() : 0;
    float h = Height(item) * Scale(item);
    if (count < 2) {
        item->SetAnchoredPosition({0, (mask ? Height(mask) / 2 : 0) - h / 2});
        return;
    }
    Engine::GameObject* p = mask->Child(1);
    // For two items of height 100 at scale 1 with spacing 10 and p at 200, this gives 200 + 10 +
    // 50 + 50 = 310.
    item->SetAnchoredPosition({0, p->AnchoredPosition().y + static_cast<float>(spacing) + h / 2 + h / 2});
}

}  // namespace Brix::UIExtend
