#pragma once
// What the two puzzles (bear, wreath) share: a step's pieces come in an endless vertical strip
// that slides in on the right; the next-step sign moves on, the strip of the step that ends
// slides out to endScrollTrans and stays parked there (still drifting), and after the last step
// the finished destination goes to the end of the game (a gift box).
//
// Timeline of one step change (GetNextItem, raised by the sign): the ending step is logged, the
// sign swings out, the strip slides out in kSlideOutSeconds; then either the game ends or the new
// step's strip is made at endScrollTrans and slides in to startScrollTrans's x in
// kSlideInSeconds. Releases of pieces count only for the current step's strip, and not while
// strips slide between steps.
//
// Set in the template: the mode base's fields, verticalRightScrollPb (a strip template),
// destination, endScrollTrans, startScrollTrans, nextBtn.

#include <memory>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/draw/Sprite.h"
#include "game/modes/ModeBase.h"
#include "game/shell/PuzzleDataSO.h"
#include "game/toolkit/ui/VerticalScrollInfinity.h"

class ItemScroll;
class NextBtn;

class StripPuzzleMode : public ModeBase {
public:
    Engine::TemplateRef verticalRightScrollPb;
    Engine::Ref<Engine::GameObject> destination;
    Engine::Ref<Engine::GameObject> endScrollTrans;
    Engine::Ref<Engine::GameObject> startScrollTrans;
    Engine::Ref<NextBtn> nextBtn;
    std::shared_ptr<PuzzleDataSO> data;
    int countEndgame = 0;
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    Engine::Ref<Brix::UIExtend::VerticalScrollInfinity> curScroll;

    static constexpr float kFirstStepScale = 0.3f;
    static constexpr float kSlideOutSeconds = 0.5f;
    static constexpr float kSlideInSeconds = 1;
    static constexpr float kSignDelay = 1.5f;
    static constexpr float kHintQuietSeconds = 3;
    static constexpr float kHintMoveTime = 0.1f;

    // Handler of OnNextSession.
    void GetNextItem();
    int StepCount() const { return data ? static_cast<int>(data->items.size()) : 0; }
    // The pieces of the current strip, in item order (empty while strips change).
    std::vector<ItemScroll*> CurrentPieces() const;

    static void Reflect(Engine::TypeBuilder<StripPuzzleMode>& b);

protected:
    // The first step: the data, the first strip (pieces at kFirstStepScale), the sign, the hint.
    void StartPuzzle(std::shared_ptr<PuzzleDataSO> asset);
    // Whether a release of that piece belongs to the current step's strip and names one of its
    // pictures.
    bool CountsForThisStep(int idx, ItemScroll* piece) const;

    virtual void LogStepEnd(int step) = 0;
    // The scale of the pieces of a later step in the strip.
    virtual float StepScale(int step) const = 0;
    // After the new strip's pieces are assigned (locks).
    virtual void OnStepStrip(int) {}
    // Before a later step's strip is made.
    virtual void OnStepBegins(int) {}

private:
    Brix::UIExtend::VerticalScrollInfinity* SpawnStrip(Engine::Vec3 worldPos, bool keepOwnY, float scale);
    void OnStripParked();
};
