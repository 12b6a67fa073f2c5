#pragma once
// The teddy-bear puzzle: the bear is dressed step by step (body, clothes, hats and accessories;
// the data asset "Bear Mode Data" decides the steps and their pictures). The first release of a
// step puts a new piece (ItemDrag) on the bear's centre, whatever the distance; pressing another
// piece of the strip swaps that piece's picture with a star burst; from the second step on, a
// later release moves the piece to the release point, and the piece itself can be dragged. The
// sign stands up once the first piece is placed, and in later steps as soon as the step begins.
// Pieces are shown in the strip at 0.3 in the first step, 1 in the last, 0.5 in the one before
// the last and 0.8 otherwise. Writes nothing to the save data.
//
// Set in the template: the StripPuzzleMode fields, itemDragPb (a template with an ItemDrag).

#include "game/modes/puzzle/StripPuzzleMode.h"

class ItemDrag;

class BearMode : public StripPuzzleMode {
public:
    Engine::TemplateRef itemDragPb;
    int lastCount = -1;  // the step in which the current piece was placed
    int curIdx = 0;      // the picture shown on the current piece
    Engine::Ref<ItemDrag> curItemDrag;

    // Handler of OnEndDragPuzzleItem (the distance is not used).
    void GetEndDragPuzzleItem(int idx, ItemScroll* itemScroll, float distance);
    // Handler of OnBeginDragScrollItem.
    void GetBeginDragItem(int idx, ItemScroll* itemScroll);
    // The pieces on the bear, in the order they were placed.
    std::vector<ItemDrag*> PlacedPieces() const;

    static void Reflect(Engine::TypeBuilder<BearMode>& b);

protected:
    void Start() override;
    void LogStepEnd(int step) override;
    float StepScale(int step) const override;
    void OnStepStrip(int step) override;
};
