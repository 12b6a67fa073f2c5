#pragma once
// The wreath puzzle: in the first step the player picks the wreath itself (every release places
// it at the centre, or swaps the placed wreath's picture), in every later step decorations are
// stuck on it, each where it is released on the ring: 1.75 to 3.75 world units from the centre,
// both ends included (kInnerRadius, kOuterRadius). Placed pieces are plain pictures (they take
// no input). The sign stands up after the first accepted release of each step.
//
// Decorations of later steps can be locked per step in the save record
// (wreathData.items[step].decorItems[i], true = free); a missing entry counts as free (one log
// line). The current step is kept in GameManager::curIdxSession (0 when the wreath starts), so an
// unlock is saved in the right step's list.
//
// Set in the template: the StripPuzzleMode fields.

#include "engine/ui/Image.h"
#include "game/modes/puzzle/StripPuzzleMode.h"

class WreathMode : public StripPuzzleMode {
public:
    bool isGenerated = false;            // a wreath has been placed
    Engine::Ref<Engine::Image> curItem;  // the placed wreath

    static constexpr float kInnerRadius = 1.75f;
    static constexpr float kOuterRadius = 3.75f;
    static constexpr float kWreathScale = 0.8f;
    static constexpr float kFirstDecorScale = 0.8f;
    static constexpr float kDecorScale = 0.6f;
    static constexpr float kStripScale = 0.8f;

    // Whether a decoration released at that distance (world units) from the centre sticks.
    static bool OnTheRing(float distance) { return distance >= kInnerRadius && distance <= kOuterRadius; }
    // Handler of OnEndDragPuzzleItem.
    void GetEndDragPuzzleItem(int idx, ItemScroll* itemScroll, float distance);
    // The decorations stuck on the wreath so far (the wreath itself not counted).
    int DecorationCount() const { return decorations; }

    static void Reflect(Engine::TypeBuilder<WreathMode>& b);

protected:
    void Start() override;
    void LogStepEnd(int step) override;
    float StepScale(int) const override { return kStripScale; }
    void OnStepBegins(int step) override;
    void OnStepStrip(int step) override;

private:
    // A picture of the piece under the destination, at `scale`, taking no input.
    Engine::Image* CopyOf(ItemScroll* piece, float scale);
    // Whether piece i of the step is free in the save record.
    bool IsFree(int step, int i) const;
    int decorations = 0;
};
