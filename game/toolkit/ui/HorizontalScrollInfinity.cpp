/*
 * Moves a row of items sideways and recycles them, so that a fixed number of children looks
 * endless. MoveDelta shifts the children without wrapping; UpdateMoveDir picks the direction from
 * the sign of a movement and calls UpdateChild, which sends items past the limit to the other end
 * through SetItemAsLast or SetItemAsFirst. Sibling order stands for left-to-right order, and the
 * wrapping depends on it.
 */
#include "game/toolkit/ui/HorizontalScrollInfinity.h"

#include "engine/core/TypeRegistry.h"

namespace Brix::UIExtend {

ENGINE_REGISTER_TYPE(HorizontalScrollInfinity)

namespace {
float Width(const Engine::GameObject* go) { return go->Size().x; }
}  // namespace

// delta is in world units and is converted as a vector, so the mask's scale and rotation count but
// its position does not.
void HorizontalScrollInfinity::MoveDelta(float delta) {
    Engine::GameObject* mask = maskTrans.Get();
    if (!mask) return;
    // The same world movement for every item is one movement in the mask's own units, worked out
    // once: the strip moves all its items every frame.
    Engine::Vec2 local = mask->WorldMatrix().Inverse().MultiplyVector({delta, 0, 0}).XY();
    for (const auto& child : mask->Children()) child->SetAnchoredPosition(child->AnchoredPosition() + local);
}

void HorizontalScrollInfinity::UpdateMoveDir(Engine::Vec2 v) {
    // A movement of 0 counts as rightward.
    if (v.x >= 0 && currentState != State::MoveReverse) currentState = State::MoveReverse;
    else if (v.x < 0 && currentState != State::MoveDefault) currentState = State::MoveDefault;
    UpdateChild();
}

void HorizontalScrollInfinity::SetFirstPosition(Engine::GameObject* item) {
    Engine::GameObject* mask = maskTrans.Get();
    float maskWidth = mask ? Width(mask) : 0;
    // An item 100 wide in a mask 500 wide with spacing 10 goes to 50 - 250 + 10 = -190.
    item->SetAnchoredPosition({Width(item) / 2 - maskWidth / 2 + static_cast<float>(spacing), 0});
}

Engine::Vec2 HorizontalScrollInfinity::LeadingPosition(Engine::GameObject* item) const {
    Engine::GameObject* mask = maskTrans.Get();
    float maskWidth = mask ? Width(mask) : 0;
    // Unlike SetFirstPosition, this counts the item's own scale: 100 wide at scale 0.5 gives 25 -
    // 250 + 10 = -215.
    return {Width(item) * item->LocalScale().x / 2 - maskWidth / 2 + static_cast<float>(spacing), 0};
}

void HorizontalScrollInfinity::UpdateChild() {
    Engine::GameObject* mask = maskTrans.Get();
    Engine::GameObject* limit = litmitPoint.Get();
    if (!mask || !limit) return;
    float limitX = limit->AnchoredPosition().x;
    // At most one move per child: an item of no width would otherwise wrap for ever.
    const size_t count = mask->ChildCount();
    for (size_t moves = 0; moves < count; ++moves) {
        if (currentState == State::MoveDefault) {
            Engine::GameObject* first = mask->Child(0);
            // With limitX at -300, a first item at -310 wraps and one at -300 stays; in reverse, a
            // last item at 310 wraps and one at 300 stays.
            if (first->AnchoredPosition().x >= limitX) return;
            SetItemAsLast(first);
        } else if (currentState == State::MoveReverse) {
            Engine::GameObject* last = mask->Child(count - 1);
            if (last->AnchoredPosition().x <= -limitX) return;
            SetItemAsFirst(last);
        } else {
            return;
        }
    }
}

void HorizontalScrollInfinity::SetItemAsLast(Engine::GameObject* item) {
    item->SetAsLastSibling();
    Engine::GameObject* mask = maskTrans.Get();
    size_t count = mask ? mask->ChildCount() : 0;
    if (count < 2) {
        // A lone child has no neighbour to follow, so it sits flush with the mask's right edge.
        item->SetAnchoredPosition({(mask ? Width(mask) / 2 : 0) - Width(item) / 2, 0});
        return;
    }
    // The item is already last, so its neighbour is the one before it.
    Engine::GameObject* p = mask->Child(count - 2);
    float x = p->AnchoredPosition().x + Width(p) / 2 + Width(item) / 2 + static_cast<float>(spacing);
    item->SetAnchoredPosition({x, 0});
}

void HorizontalScrollInfinity::SetItemAsFirst(Engine::GameObject* item) {
    item->SetAsFirstSibling();
    Engine::GameObject* mask = maskTrans.Get();
    size_t count = mask ? mask->ChildCount() : 0;
    if (count < 2) {
        item->SetAnchoredPosition({(mask ? -Width(mask) / 2 : 0) + Width(item) / 2, 0});
        return;
    }
    Engine::GameObject* p = mask->Child(1);
    // With items 100 wide and spacing 10, a neighbour at -190 puts the item at -300.
    item->SetAnchoredPosition({p->AnchoredPosition().x - static_cast<float>(spacing) - Width(item), 0});
}

}  // namespace Brix::UIExtend
