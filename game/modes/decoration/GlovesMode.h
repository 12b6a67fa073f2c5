#pragma once
// The gloves: four steps on a Christmas glove - its shape (dragged onto the glove), colouring by
// rubbing with crayons, a cuff, stickers - then the finished glove goes to the end of the game.
// The sign swings in once each step's strip has slid in.
//
// Set in the template: the decoration mode fields (endTransScrollLeft, startTransScrollLeft; the
// Right pair is not used), ballDecor (the BallDecor).

#include "game/modes/decoration/DecorModeBase.h"
#include "game/modes/decoration/DecorModeType.h"
#include "game/shell/GlovesDataSO.h"

class BallDecor;

class GlovesMode : public DecorModeBase {
public:
    using DecorModeType = ::DecorModeType;

    Engine::Ref<BallDecor> ballDecor;
    Engine::Ref<Engine::GameObject> endTransScrollRight;
    Engine::Ref<Engine::GameObject> startTransScrollRight;
    std::shared_ptr<GlovesDataSO> dataSO;
    int curIdxSockType = 3;

    static constexpr int kSteps = 4;

    void GetChangeItem(int idx) override;
    void OnNextSession() override;
    void GetDragSuccess(Engine::GameObject* _gameObject, float distance) override;

    static void Reflect(Engine::TypeBuilder<GlovesMode>& b);

protected:
    void Awake() override;

private:
    void GetNextSession();
    void BuildStep();
};
