#pragma once
// The sock: five steps on one Christmas sock - its shape, colouring it by rubbing with crayons,
// a cuff, stickers, a hanging sling - each with its own strip of items; the sign moves on, and
// after the sling the finished sock (itemZone) goes to the end of the game. The first item of
// every step is applied at once.
//
// Set in the template: the decoration mode fields (endTransScrollLeft and startTransScrollLeft
// are the strip's shown and parked places; the Right pair is not used), ballDecor (the SockDecor).

#include "game/modes/decoration/DecorModeBase.h"
#include "game/shell/SockDataSO.h"

class SockDecor;

class SockMode : public DecorModeBase {
public:
    Engine::Ref<SockDecor> ballDecor;
    Engine::Ref<Engine::GameObject> endTransScrollRight;
    Engine::Ref<Engine::GameObject> startTransScrollRight;
    std::shared_ptr<SockDataSO> dataSO;
    int curIdxSockType = 3;

    static constexpr int kSteps = 5;
    static constexpr Engine::Vec2 kStickerZone{-1, -2.5f};

    // OnChangeItem: applies item idx of the current step.
    void GetChangeItem(int idx) override;
    // OnNextSession: the strip slides out; then the next step, or the end after the sling.
    void OnNextSession() override;
    // OnDragSuccessItem: the sign stands up; a sticker within reach is copied onto the sock.
    void GetDragSuccess(Engine::GameObject* _gameObject, float distance) override;

    static void Reflect(Engine::TypeBuilder<SockMode>& b);

protected:
    void Awake() override;

private:
    void GetNextSession();
    void BuildStep();
};
