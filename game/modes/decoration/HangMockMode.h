#pragma once
// The hanging ornament: five steps - its shape, colouring with pencils, lights stamped along a
// drag, decorations stamped along a drag, stickers - then the finished ornament goes to the end
// of the game. No step applies its first item by itself: until a shape is tapped the colour
// layers are those of shape 3, and nothing is coloured, stamped or stuck before a choice.
//
// Set in the template: the decoration mode fields (endTransScroll, startTransScroll), ballDecor.

#include "game/modes/decoration/DecorModeBase.h"
#include "game/modes/decoration/DecorModeType.h"
#include "game/shell/HangMockDataSO.h"

class BallDecor;

class HangMockMode : public DecorModeBase {
public:
    using DecorModeType = ::DecorModeType;

    Engine::Ref<BallDecor> ballDecor;
    std::shared_ptr<HangMockDataSO> dataSO;
    int curIdxBallType = 3;

    static constexpr int kSteps = 5;

    void GetChangeItem(int idx) override;
    void OnNextSession() override;
    void GetDragSuccess(Engine::GameObject* _gameObject, float distance) override;

    static void Reflect(Engine::TypeBuilder<HangMockMode>& b);

protected:
    void Awake() override;

private:
    void GetNextSession();
    void BuildStep();
};
