#pragma once
// What the three decoration modes (sock, gloves, hanging ornament) share: one strip of items per
// step that slides in from its parked place and back out when the sign is tapped, the cells of a
// strip, the highlight loop of a chosen crayon or pencil, colour layers laid under the scratch
// card, sticker copies placed by a drop, the pointer's world point, and checked look-ups in the
// mode's lists (a missing entry is logged and skipped, never read past the end).
//
// Set in the template (with the mode base's backBtn): cardManager, parent, scrollRectPb,
// itemDecorPb, nextBtn, startFx (may be absent), itemZone, and the strip's shown and parked
// places (each mode names them). Every tween and delayed call belongs to an object of the mode,
// so nothing runs once the mode is gone.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/draw/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/modes/ModeBase.h"

namespace Engine {
class Image;
class ParticleSystem;
class ScratchMask;
}  // namespace Engine
class ItemDecorScroll;
class NextBtn;
class DecorObject;

class DecorModeBase : public ModeBase {
public:
    // How a strip's cells are made for a step.
    struct CellLook {
        float cellScale = 1;
        float pictureScale = 0;  // 0: fit into the cell
        float turn = 0;          // degrees about z
    };

    Engine::Ref<Engine::ScratchMask> cardManager;
    Engine::Ref<Engine::GameObject> parent;
    Engine::TemplateRef scrollRectPb;
    Engine::Ref<Engine::GameObject> endTrans;
    Engine::Ref<Engine::GameObject> startTrans;
    Engine::TemplateRef itemDecorPb;
    Engine::Ref<NextBtn> nextBtn;
    Engine::Ref<Engine::ParticleSystem> startFx;
    Engine::Ref<Engine::GameObject> itemZone;
    int countSession = 0;
    int lastIdx = 0;
    Engine::Ref<Engine::GameObject> scrollRect;
    Engine::Ref<ItemDecorScroll> curItem;
    Engine::Vec3 startScale{1, 1, 1};
    Engine::Tween scaleTween;

    static constexpr float kSlideSeconds = 1;
    static constexpr float kFillDelay = 0.05f;
    static constexpr float kLayerDelay = 0.1f;
    static constexpr float kDropReach = 3;
    static constexpr float kStickerTapScale = 0.5f;
    static constexpr float kCellPictureBox = 200;  // canvas units a fitted picture may take in a cell

    // The strip's content (the cells' parent), or null.
    Engine::GameObject* Content() const;
    // The cells of the current strip in sibling order.
    std::vector<ItemDecorScroll*> Cells() const;
    ItemDecorScroll* CellWithId(int id) const;
    DecorObject* Decor() const;

    static void Reflect(Engine::TypeBuilder<DecorModeBase>& b);

protected:
    // Makes a new strip at the parked place (world x of startTrans, y 0).
    void MakeStrip();
    // Slides the current strip to the shown place; onStart builds the step when the slide begins.
    void SlideIn(std::function<void()> onStart, std::function<void()> onComplete = nullptr);
    // Slides the current strip back to the parked place, where it stays.
    void SlideOut(std::function<void()> onComplete);
    // Cell i of `sprites` in the current strip.
    ItemDecorScroll* AddCell(int i, const std::shared_ptr<Engine::Sprite>& sprite, const CellLook& look);
    template <class T>
    std::vector<ItemDecorScroll*> FillStrip(const std::vector<T>& sprites, const CellLook& look) {
        std::vector<ItemDecorScroll*> cells;
        for (size_t i = 0; i < sprites.size(); ++i)
            if (ItemDecorScroll* c = AddCell(static_cast<int>(i), sprites[i], look)) cells.push_back(c);
        return cells;
    }
    // Locks each cell whose save flag is false. An entry past the saved list counts as free.
    void ApplyLocks(const std::vector<ItemDecorScroll*>& cells, const std::vector<bool>& saved, const char* list);

    // The highlight loop of the cell with id idx (its scale is remembered for StopHighlight).
    void Highlight(int idx);
    // Ends the loop and restores the cell with id lastIdx.
    void StopHighlight();
    // A new colour layer: a hidden copy of the body under `parent` with `sprite`, drawn through a
    // new scratch material; shown (still masked) kLayerDelay seconds later. enableInput switches
    // the card's input on before the material is made.
    void LayColourLayer(const std::shared_ptr<Engine::Sprite>& sprite, bool enableInput = false);
    // Hides the card (no more colouring in this step).
    void HideCard();
    // Fills the card's mask after kFillDelay seconds.
    void FillCardSoon();
    // The start every decoration mode shares: its first strip, the three bus listeners (for the
    // mode's lifetime), the next-step sign and the tutorial pointer's speed.
    void BeginDecorMode();
    virtual void GetChangeItem(int idx) = 0;
    virtual void OnNextSession() = 0;
    virtual void GetDragSuccess(Engine::GameObject* _gameObject, float distance) = 0;

    // A plain picture of the dropped cell under the object at the pointer (mode's z).
    void PlaceDroppedCopy(Engine::GameObject* cell);
    Engine::Vec3 PointerWorld() const;
    void MoveFxTo(Engine::Vec3 p);
    void PlayFx();
    void PlayClick();

    // Hints of the tutorial pointer.
    void HintTapFollowing(Engine::GameObject* target);
    void HintTapAt(Engine::Vec3 p);
    void HintDrag(Engine::Vec3 from, Engine::Vec3 to);

    void OnDestroy() override;

    // The entry at index i, or null with an error line naming the list.
    template <class T>
    static const T* At(const std::vector<T>& list, int i, const char* what) {
        if (i >= 0 && static_cast<size_t>(i) < list.size()) return &list[static_cast<size_t>(i)];
        Engine::Log::Errorf("{}: no entry {} (the list has {})", what, i, list.size());
        return nullptr;
    }
    template <class T>
    static std::shared_ptr<Engine::Sprite> SpriteAt(const std::vector<T>& list, int i, const char* what) {
        const T* s = At(list, i, what);
        return s ? *s : nullptr;
    }
};
