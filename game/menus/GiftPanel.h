#pragma once
// The reward screen, in two uses.
//
// Reveal: a wrapped gift box is shown (AssignItem, then GUIManager::OpenPanel(Gift)). The first
// tap on the panel opens the box with sparkles and the reward picture jumps out and grows for
// kRevealSeconds, then dances; taps before it has grown are ignored. The next tap closes the
// panel and raises OnCompleteOpenGift(false).
//
// Put away: at the end of a decoration or puzzle mode the GUI manager hands over the finished
// work (AssignToPutGift). The panel opens around it, and the tutorial hand shows a tap on the
// work after the tutorial's quiet spell (it would otherwise be a dim screen with nothing saying
// what to do); at the next frame in which the pointer goes down anywhere, the hand goes, the
// work shrinks into the gift box, the box closes, the mode is destroyed and the home panel
// opens. Taps on the panel itself do nothing in this use.
//
// Every opening shows a box colour drawn afresh. Closing the panel (either use) puts the box in
// Idle and ends the put-away use.
//
// Set in the scene: giftAnim (the box), picture (the reward image), background (the backdrop),
// rainbowFx, starExploreFx, starUpFx1, starUpFx2 (particle effects). The sticker pictures come
// from the data asset "Sticker Data". Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "game/menus/GiftAnimation.h"

class StickerDataSO;

class GiftPanel : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // The reward picture is fitted into a box of this many canvas units on each side.
    static constexpr float kPictureBox = 600;
    // Seconds the reveal takes: the picture's jump (height kRevealJump world units) and growth.
    static constexpr float kRevealSeconds = 2;
    static constexpr float kRevealJump = 2;
    // Seconds into the reveal at which the firework, the rising stars and the rainbow come.
    static constexpr float kFireworkDelay = 1;
    // The dance: the grown scale goes to (x - kDance, y + kDance) and back, kDanceSeconds each way.
    static constexpr float kDance = 0.1f;
    static constexpr float kDanceSeconds = 0.5f;
    // The put-away: the work first shrinks by kShrink on each axis over kShrinkSeconds.
    static constexpr float kShrink = 0.2f;
    static constexpr float kShrinkSeconds = 1;

    Engine::Ref<GiftAnimation> giftAnim;
    Engine::Ref<Engine::Image> picture;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::ParticleSystem> rainbowFx;
    Engine::Ref<Engine::ParticleSystem> starExploreFx;
    Engine::Ref<Engine::ParticleSystem> starUpFx1;
    Engine::Ref<Engine::ParticleSystem> starUpFx2;

    // Shows `sprite` as the reward: on the picture, fitted into kPictureBox x kPictureBox; the
    // box is put in Idle and shown. _hasReward and _idx have no effect (callers pass false, -1).
    // The caller then opens the panel with GUIManager::OpenPanel(Gift).
    void AssignItem(std::shared_ptr<Engine::Sprite> sprite, bool _hasReward, int _idx);
    // The same with a sticker drawn uniformly from "Sticker Data" (loaded on first use).
    void AssignItem();
    // Starts the put-away of _curItem (a scene object, the finished work): moves it onto the
    // panel, shows the rainbow without backdrop or box, opens the panel and plays the rising
    // stars. The next pointer down anywhere puts it into the box.
    void AssignToPutGift(Engine::GameObject* _curItem);

    // A tap on the panel: opens the box, or closes the panel once the picture has grown.
    void OnPointerClick(Engine::PointerEventData& data) override;

    GiftAnimation* GiftAnim() const { return giftAnim.Get(); }
    bool CanClick() const { return canClick; }
    int CountOpen() const { return countOpen; }
    bool IsPutItem() const { return isPutItem; }
    Engine::GameObject* CurItem() const { return curItem.Get(); }
    // The picture's authored scale, its size once grown.
    Engine::Vec3 StartScale() const { return startScale; }
    Engine::Tween ScaleTween() const { return scaleTween; }
    const std::shared_ptr<StickerDataSO>& StickerData() const { return stickerData; }

    static void Reflect(Engine::TypeBuilder<GiftPanel>& b);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void LoadStickerData();
    // The first tap: opens the box and, near the end of its opening, reveals the picture.
    void GetGiftClick();
    void Reveal();
    void Dance();
    void PutAway();
    // The end of the mode stops the tutorial at the end of its frame, so the hint is asked for in
    // the frame after that.
    Engine::Routine HintTapRoutine();
    void FinishPutAway();

    std::shared_ptr<StickerDataSO> stickerData;
    Engine::Vec3 startScale{1, 1, 1};
    Engine::Tween scaleTween;
    bool canClick = true;
    int countOpen = 0;
    Engine::Ref<Engine::GameObject> curItem;
    bool isPutItem = false;
    int64_t putFrame = -1;  // the frame of AssignToPutGift
};
