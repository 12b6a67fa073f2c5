/*
 * Logs the right strip's item count once at Start, then pairs that strip's children with the
 * picture list by index, giving each piece the same destination and a scale of 1.
 */
#include "game/modes/puzzle/PuzzleMode.h"

#include "engine/core/Log.h"
#include "game/modes/puzzle/ItemScroll.h"
#include "game/toolkit/ui/VerticalScrollInfinity.h"

ENGINE_REGISTER_TYPE(PuzzleMode)

void PuzzleMode::Reflect(Engine::TypeBuilder<PuzzleMode>& b) {
    b.Field("rightScroll", &PuzzleMode::rightScroll)
        .Field("leftScroll", &PuzzleMode::leftScroll)
        .Field("destination", &PuzzleMode::destination)
        .Field("sprites", &PuzzleMode::sprites);
}

void PuzzleMode::Start() {
    // A missing strip is logged as 0 and leaves mask null, which ends the loop before its first
    // pass.
    auto* right = rightScroll.Get();
    Engine::Log::Info(std::to_string(right ? right->itemCount : 0));
    Engine::GameObject* mask = right ? right->MaskTrans() : nullptr;
    // Stops at the shorter list: three pictures and five children would fill children 0 to 2.
    for (size_t i = 0; mask && i < sprites.size() && i < mask->ChildCount(); ++i)
        if (auto* piece = mask->Child(i)->GetComponent<ItemScroll>())
            piece->AssignItem(static_cast<int>(i), sprites[i],
                              destination ? destination->Position().XY() : Engine::Vec2{}, 1);
}
