#pragma once
// The snowball fight. The player walks through a snowy scene for timeToPlay seconds: the scenery
// scrolls from startBackTrans to endBackTrans and reaching the end wins the game. Ordinary
// enemies walk about and turn into snowmen; once per game a special enemy rises from cover and
// throws at the player; knocking it out calls a boss, who keeps coming back. Each enemy ball that
// reaches the player costs a heart (the last of `scores` first); losing the last loses the game
// (the lose panel; a tap on it goes home). A tap on the field throws a snowball there, a tap on
// an enemy throws one at it and counts as a hit when it lands.
//
// Before play a full-screen tutorial button waits for a tap, throws one demonstration ball at
// the middle of the field and, 1 s of real time after it has landed, hides and starts the
// ReadyPanel countdown, after which play starts.
//
// Sound forms kept on purpose: the special enemy's rise windows are looked at only during play;
// a heart is lost only while there is one (a loss is decided once, and never after a win); empty
// lists of figures, snowman pictures or bosses are logged instead of picked from; every wait of
// the mode, its enemies, its balls and its countdown is bound to its owner, so leaving at any
// moment leaves no call behind. Taps keep throwing after the end, until the mode goes.
//
// Talks to the rest of the game through the bus: hears OnEnemyClick, OnThrowToPlayer,
// OnKillSpecial and OnClickPanel from its first activation until destroyed; raises
// OnPlayerCompleteThrow, OnEndgame (through ModeBase::Finish) and OnBackPanel (ModeBase::OnBack).
// The mode base's backBtn is the exit button.
//
// Set in the template: the mode base's fields, then snowPb, snowmanSprites, touchTrans,
// background, listHideTrans, timeToPlay, startBackTrans, endBackTrans, normalCharacters,
// specialCharacters, bossCharacters, hideSpecialTrans, showSpecialTrans, endSpecialThrowingTrans,
// hideBossTrans, endBossTrans, enemyPb, specialEnemyPb, bossEnemyPb, snowZone, scores,
// tutorialBtn, readyPanel.

#include <memory>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/draw/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"
#include "game/modes/ModeBase.h"
#include "game/shell/PanelType.h"

namespace Engine {
class Image;
}
class BossEnemy;
class Enemy;
class ReadyPanel;
class Snow;
class SpecialEnemy;

class SnowingMode : public ModeBase, public Engine::IPointerClickHandler {
public:
    static constexpr int kPoolSize = 20;
    // Half-width of the special enemy's rise windows, seconds.
    static constexpr float kShowWindow = 0.2f;
    // The pause after the demonstration ball has landed, seconds of real time.
    static constexpr float kTutorialPause = 1;

    Engine::TemplateRef snowPb;
    std::vector<std::shared_ptr<Engine::Sprite>> snowmanSprites;
    Engine::Ref<Engine::GameObject> touchTrans;
    Engine::Ref<Engine::GameObject> background;
    std::vector<Engine::Ref<Engine::GameObject>> listHideTrans;
    float timeToPlay = 45;
    Engine::Ref<Engine::GameObject> startBackTrans, endBackTrans;
    std::vector<Engine::TemplateRef> normalCharacters, specialCharacters, bossCharacters;
    Engine::Ref<Engine::GameObject> hideSpecialTrans, showSpecialTrans, endSpecialThrowingTrans;
    Engine::Ref<Engine::GameObject> hideBossTrans, endBossTrans;
    Engine::TemplateRef enemyPb, specialEnemyPb, bossEnemyPb;
    Engine::Ref<Engine::GameObject> snowZone;
    std::vector<Engine::Ref<Engine::Image>> scores;
    Engine::Ref<Engine::Button> tutorialBtn;
    Engine::Ref<ReadyPanel> readyPanel;

    // Full-screen tutorial: the demonstration throw, then the countdown, then play.
    void OnClickTutorialPanel();
    // Starts the scroll of the scenery (timeToPlay seconds, linear); its end wins.
    void PlayGame();
    // A tap on the field: the next ball of the pool flies to the tapped point.
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    // Bus handlers.
    void GetEnemyClick(Enemy* enemy, SpecialEnemy* special, BossEnemy* boss);
    void GetThrowToPlayer();
    void GetKillSpecial();
    void GetClickPanel(PanelType type);

    void OnLose();
    void OnEndgame();

    const std::vector<Engine::Ref<Snow>>& Snows() const { return snows; }
    int CurIdx() const { return curIdx; }
    const std::vector<Engine::Ref<Enemy>>& Enemys() const { return enemys; }
    const std::vector<Engine::Ref<SpecialEnemy>>& SpecialEnemys() const { return specialEnemys; }
    const std::vector<Engine::Ref<BossEnemy>>& BossEnemys() const { return bossEnemys; }
    int TotalHeart() const { return totalHeart; }
    float TotalTime() const { return totalTime; }
    bool IsEndgame() const { return isEndgame; }
    bool IsPlaying() const { return isPlaying; }
    bool IsHideEnemy() const { return isHideEnemy; }
    Engine::Tween BackMoveTween() const { return backMoveTween; }

    static void Reflect(Engine::TypeBuilder<SnowingMode>& b);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void CreateEnemies();
    void CreateSpecialEnemies();
    void CreateBosses();
    void CreateSnows();
    // The next ball of the pool, or null (logged) when there is none.
    Snow* NextSnow();
    void AdvanceIdx();
    void CheckSpecialWindows();
    bool Leaving() const;

    std::vector<Engine::Ref<Snow>> snows;
    int curIdx = 0;
    Engine::Tween backMoveTween;
    Engine::Tween tutorialTween;
    float totalTime = 0;
    bool isHideEnemy = true;
    std::vector<Engine::Ref<Enemy>> enemys;
    std::vector<Engine::Ref<SpecialEnemy>> specialEnemys;
    std::vector<Engine::Ref<BossEnemy>> bossEnemys;
    int totalSpecialEnemy = 2;
    int totalBossEnemy = 1;
    int totalHeart = 0;
    float timeToShow1 = 0, timeToShow2 = 0;
    int curSpecial = -1;
    bool isEndgame = false;
    bool isPlaying = false;
    Engine::Vec3 curPosition;
};
