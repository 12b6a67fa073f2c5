/*
 * Builds the cast and the ball pool once in Start, then lets events drive the fight. Taps arrive
 * either as pointer clicks or as OnEnemyClick, and both paths throw the ball at curIdx and then
 * advance it. PlayGame starts two clocks side by side: the background tween, whose completion
 * wins, and totalTime, which Update counts down to time the special enemy. Both endings go through
 * isEndgame, so whichever of OnLose and OnEndgame comes first decides and the other returns at
 * once.
 */
#include "game/modes/snowball/SnowingMode.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/TutorialManager.h"
#include "game/modes/snowball/BossEnemy.h"
#include "game/modes/snowball/Enemy.h"
#include "game/modes/snowball/ReadyPanel.h"
#include "game/modes/snowball/Snow.h"
#include "game/modes/snowball/SpecialEnemy.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"
#include "game/shell/GameManager.h"

ENGINE_REGISTER_TYPE(SnowingMode)

namespace {

// A uniformly random entry, or null with one log line when the list is empty.
template <class T>
const T* PickRandom(Engine::World& world, const std::vector<T>& list, const char* what) {
    if (list.empty()) {
        Engine::Log::Warningf("SnowingMode: no {} to pick from", what);
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: three entries give index 0, 1 or 2. The result
    // points into the caller's list, so it must not be kept across a change to that list.
    return &list[static_cast<size_t>(world.GetRandom().Range(0, static_cast<int>(list.size())))];
}

// An unset marker gives a default Vec3, so callers need no null test of their own.
Engine::Vec3 PositionOf(const Engine::Ref<Engine::GameObject>& go) { return go ? go->Position() : Engine::Vec3{}; }

}  // namespace

void SnowingMode::Reflect(Engine::TypeBuilder<SnowingMode>& b) {
    b.Inherit<ModeBase>()
        .Field("snowPb", &SnowingMode::snowPb)
        .Field("snowmanSprites", &SnowingMode::snowmanSprites)
        .Field("touchTrans", &SnowingMode::touchTrans)
        .Field("background", &SnowingMode::background)
        .Field("listHideTrans", &SnowingMode::listHideTrans)
        .Field("timeToPlay", &SnowingMode::timeToPlay)
        .Field("startBackTrans", &SnowingMode::startBackTrans)
        .Field("endBackTrans", &SnowingMode::endBackTrans)
        .Field("normalCharacters", &SnowingMode::normalCharacters)
        .Field("specialCharacters", &SnowingMode::specialCharacters)
        .Field("bossCharacters", &SnowingMode::bossCharacters)
        .Field("hideSpecialTrans", &SnowingMode::hideSpecialTrans)
        .Field("showSpecialTrans", &SnowingMode::showSpecialTrans)
        .Field("endSpecialThrowingTrans", &SnowingMode::endSpecialThrowingTrans)
        .Field("hideBossTrans", &SnowingMode::hideBossTrans)
        .Field("endBossTrans", &SnowingMode::endBossTrans)
        .Field("enemyPb", &SnowingMode::enemyPb)
        .Field("specialEnemyPb", &SnowingMode::specialEnemyPb)
        .Field("bossEnemyPb", &SnowingMode::bossEnemyPb)
        .Field("snowZone", &SnowingMode::snowZone)
        .Field("scores", &SnowingMode::scores)
        .Field("tutorialBtn", &SnowingMode::tutorialBtn)
        .Field("readyPanel", &SnowingMode::readyPanel);
}

void SnowingMode::Awake() {
    if (Engine::GameObject* back = background.Get()) {
        Engine::Vec3 p = back->Position();
        // Only x comes from the marker; the background keeps its own height.
        back->SetPosition({PositionOf(startBackTrans).x, p.y, 0});
    }
    // One heart per score picture, which lets GetThrowToPlayer use the count as an index into
    // scores.
    totalHeart = static_cast<int>(scores.size());
    // Both marks are compared with the time left, not the time gone: with timeToPlay 45 they are
    // 42 and 22.5, so the first falls 3 s into play.
    timeToShow1 = timeToPlay - 3;
    timeToShow2 = timeToPlay * 0.5f;
    // Sets how many bosses are made, not which: CreateBosses draws a figure at random for each, so
    // two bosses may look alike.
    totalBossEnemy = static_cast<int>(bossCharacters.size());
}

void SnowingMode::Start() {
    forLifetime.Listen(EventManager::OnEnemyClick, this, &SnowingMode::GetEnemyClick);
    forLifetime.Listen(EventManager::OnThrowToPlayer, this, &SnowingMode::GetThrowToPlayer);
    forLifetime.Listen(EventManager::OnKillSpecial, this, &SnowingMode::GetKillSpecial);
    forLifetime.Listen(EventManager::OnClickPanel, this, &SnowingMode::GetClickPanel);
    if (Engine::Button* button = tutorialBtn.Get())
        forLifetime.Listen(button->onClick, [this] { OnClickTutorialPanel(); });
    CreateEnemies();
    CreateSpecialEnemies();
    CreateBosses();
    CreateSnows();
}

void SnowingMode::CreateEnemies() {
    Engine::GameObject* prototype = enemyPb.Get();
    if (!prototype) {
        Engine::Log::Error("SnowingMode: no enemy template");
        return;
    }
    for (size_t i = 0; i < listHideTrans.size(); ++i) {
        const Engine::TemplateRef* figurePb = PickRandom(GetWorld(), normalCharacters, "normal characters");
        const std::shared_ptr<Engine::Sprite>* snowman = PickRandom(GetWorld(), snowmanSprites, "snowman sprites");
        // A skipped place still uses up its index, so an enemy's id is its place in listHideTrans
        // and not in enemys: if place 1 of three is unset, enemys[1] holds the enemy with id 2.
        if (!figurePb || !snowman || !figurePb->Get() || !listHideTrans[i]) continue;
        Engine::GameObject* go = GetWorld().Instantiate(*prototype, listHideTrans[i].Get());
        Engine::GameObject* figure = GetWorld().Instantiate(*figurePb->Get(), go);
        auto* enemy = go->GetComponent<Enemy>();
        if (!enemy) continue;
        enemy->AssignItem(static_cast<int>(i), *snowman, figure->GetComponent<CharacterAnimation>());
        enemys.emplace_back(enemy);
    }
}

void SnowingMode::CreateSpecialEnemies() {
    Engine::GameObject* prototype = specialEnemyPb.Get();
    if (!prototype || !hideSpecialTrans) {
        Engine::Log::Error("SnowingMode: no special enemy template or hiding place");
        return;
    }
    // The count is a member that Reflect does not register. One of these is drawn at random when a
    // rise window opens, so the others stay hidden.
    for (int i = 0; i < totalSpecialEnemy; ++i) {
        const Engine::TemplateRef* figurePb = PickRandom(GetWorld(), specialCharacters, "special characters");
        const std::shared_ptr<Engine::Sprite>* snowman = PickRandom(GetWorld(), snowmanSprites, "snowman sprites");
        // An empty list would be just as empty on the next pass, so the loop ends here instead of
        // logging again.
        if (!figurePb || !snowman || !figurePb->Get()) return;
        Engine::GameObject* go = GetWorld().Instantiate(*prototype, hideSpecialTrans.Get());
        Engine::GameObject* figure = GetWorld().Instantiate(*figurePb->Get(), go);
        auto* special = go->GetComponent<SpecialEnemy>();
        if (!special) continue;
        special->AssignItem(i, *snowman, figure->GetComponent<CharacterAnimation>());
        // The second overload takes positions by value, in the order raised, hidden, throw target.
        // They are read here once, so moving the markers later does not move the enemy's path.
        special->AssignItem(PositionOf(showSpecialTrans), PositionOf(hideSpecialTrans),
                            PositionOf(endSpecialThrowingTrans).XY());
        // Hidden behind its cover until it rises.
        go->SetActive(false);
        specialEnemys.emplace_back(special);
    }
}

void SnowingMode::CreateBosses() {
    Engine::GameObject* prototype = bossEnemyPb.Get();
    if (!prototype || !hideBossTrans) {
        Engine::Log::Error("SnowingMode: no boss template or waiting place");
        return;
    }
    for (int i = 0; i < totalBossEnemy; ++i) {
        const Engine::TemplateRef* figurePb = PickRandom(GetWorld(), bossCharacters, "boss characters");
        const std::shared_ptr<Engine::Sprite>* snowman = PickRandom(GetWorld(), snowmanSprites, "snowman sprites");
        if (!figurePb || !snowman || !figurePb->Get()) return;
        Engine::GameObject* go = GetWorld().Instantiate(*prototype, hideBossTrans.Get());
        Engine::GameObject* figure = GetWorld().Instantiate(*figurePb->Get(), go);
        auto* boss = go->GetComponent<BossEnemy>();
        if (!boss) continue;
        boss->AssignItem(i, *snowman, figure->GetComponent<CharacterAnimation>());
        // Bosses aim at the same point as the special enemy; there is no separate target marker
        // for them.
        boss->AssignItem(PositionOf(endBossTrans), PositionOf(hideBossTrans), PositionOf(endSpecialThrowingTrans).XY());
        bossEnemys.emplace_back(boss);
    }
}

void SnowingMode::CreateSnows() {
    Engine::GameObject* prototype = snowPb.Get();
    if (!prototype || !snowZone) {
        Engine::Log::Error("SnowingMode: no snowball template or snow zone");
        return;
    }
    // The pool size limits how fast balls can be reused: a throw takes 0.3 s of flight plus
    // timeAnim, 1.3 s by default, so 20 balls last for about 15 throws a second before one is
    // taken again in mid-flight.
    for (int i = 0; i < kPoolSize; ++i) {
        Engine::GameObject* go = GetWorld().Instantiate(*prototype, snowZone.Get());
        auto* ball = go->GetComponent<Snow>();
        if (!ball) continue;
        // Must follow the placing under snowZone, because the ball records its current position
        // and scale as its place of rest.
        ball->AssignItem(i);
        snows.emplace_back(ball);
    }
}

Snow* SnowingMode::NextSnow() {
    if (snows.empty()) {
        Engine::Log::Warning("SnowingMode: no snowballs to throw");
        return nullptr;
    }
    // Only looks at the current ball; the caller decides whether to move on with AdvanceIdx. The
    // index stays in range because snows is filled once and never shrinks.
    return snows[static_cast<size_t>(curIdx)].Get();
}

void SnowingMode::AdvanceIdx() {
    if (snows.empty()) return;
    // Wraps at the number of balls really made, not at kPoolSize: with 20 balls, 19 is followed by
    // 0.
    curIdx = (curIdx + 1) % static_cast<int>(snows.size());
}

// Lets the delayed callbacks treat a mode whose destruction has begun like one that is already
// gone.
bool SnowingMode::Leaving() const { return GetGameObject()->IsDestroying(); }

void SnowingMode::OnClickTutorialPanel() {
    // Switched off before the throw, so a second tap cannot start another demonstration and a
    // second countdown.
    if (Engine::Button* button = tutorialBtn.Get()) button->SetInteractable(false);
    Snow* ball = NextSnow();
    if (!ball) return;
    // The demonstration ball is the one the first real throw uses too: curIdx stays.
    Engine::Ref<SnowingMode> self = this;
    ball->Throwing(GetGameObject()->Position().XY(), [self] {
        SnowingMode* mode = self.Get();
        if (!mode || mode->Leaving()) return;
        Engine::GameObject* panel = mode->tutorialBtn ? mode->tutorialBtn->GetGameObject() : nullptr;
        Engine::GameObject* marks = panel ? panel->Child(1) : nullptr;
        if (marks && marks->ChildCount() > 0) marks->Child(marks->ChildCount() - 1)->SetActive(true);
        // Passing mode as the last argument binds the call to it, which is why the lambda can hold
        // a plain pointer.
        mode->tutorialTween = Engine::Tweens::DelayedCall(
            kTutorialPause,
            [mode] {
                if (mode->Leaving()) return;
                if (mode->tutorialBtn) mode->tutorialBtn->GetGameObject()->SetActive(false);
                // The countdown's callback is handed to the panel, so it holds a Ref and tests it
                // again before starting play.
                Engine::Ref<SnowingMode> owner = mode;
                if (ReadyPanel* ready = mode->readyPanel.Get())
                    ready->OnCountTime([owner] {
                        if (SnowingMode* m = owner.Get(); m && !m->Leaving()) m->PlayGame();
                    });
            },
            mode);
    });
}

void SnowingMode::PlayGame() {
    isPlaying = true;
    // Update has been pulling totalTime below zero since the mode appeared, so it is set afresh
    // here.
    totalTime = timeToPlay;
    Engine::GameObject* back = background.Get();
    if (!back) return;
    Engine::Ref<SnowingMode> self = this;
    // Winning hangs on this tween's completion, not on totalTime reaching zero.
    backMoveTween = Engine::Tweens::MoveX(back, PositionOf(endBackTrans).x, timeToPlay)
                        .SetEase(Engine::Ease::Linear)
                        .OnStart([self] {
                            if (SnowingMode* mode = self.Get(); mode && mode->background) {
                                Engine::Vec3 p = mode->background->Position();
                                mode->background->SetPosition({p.x, p.y, 0});
                            }
                        })
                        .OnComplete([self] {
                            if (SnowingMode* mode = self.Get()) mode->OnEndgame();
                        });
}

void SnowingMode::Update() {
    // After the end totalTime stands still, keeping the value it had when the fight was decided.
    if (isEndgame) return;
    totalTime -= GetWorld().GetTime().deltaTime;
    // Before play totalTime only runs below zero; the windows count from the start of play, so a
    // short game cannot send the special enemy up during the countdown.
    if (isPlaying) CheckSpecialWindows();
}

void SnowingMode::CheckSpecialWindows() {
    if (!isHideEnemy) return;
    // Each window is 0.4 s wide, so frames of ordinary length cannot step over it. With timeToPlay
    // 45 the first is open while totalTime lies between 41.8 and 42.2; the second, around 22.5,
    // matters only if a long frame jumped the first.
    bool inWindow =
        std::fabs(totalTime - timeToShow1) < kShowWindow || std::fabs(totalTime - timeToShow2) < kShowWindow;
    if (!inWindow) return;
    // Cleared before the empty check, so the warning is logged once rather than on each frame of
    // the window.
    isHideEnemy = false;
    if (specialEnemys.empty()) {
        Engine::Log::Warning("SnowingMode: no special enemy to send");
        return;
    }
    curSpecial = GetWorld().GetRandom().Range(0, static_cast<int>(specialEnemys.size()));
    if (SpecialEnemy* special = specialEnemys[static_cast<size_t>(curSpecial)].Get()) special->GetupAndFighting();
}

void SnowingMode::OnPointerClick(Engine::PointerEventData& eventData) {
    curPosition = Engine::ScreenMapping::Of(GetWorld()).ScreenToWorld(eventData.position);
    Snow* ball = NextSnow();
    if (!ball) return;
    // The empty callback means a throw at the field reports no hit to anyone.
    ball->Throwing(curPosition.XY(), {});
    AdvanceIdx();
}

void SnowingMode::GetEnemyClick(Enemy* enemy, SpecialEnemy* special, BossEnemy* boss) {
    Engine::GameObject* marker = touchTrans.Get();
    if (!marker) return;
    // Either branch is there to bring the marker to the pointer; the throw below then takes its
    // target from the marker.
    if (GameManager* game = GameManager::instance.Get()) {
        game->GetCurrentPosition(marker);
    } else {
        // Without the main scene's game manager (a fight on its own): the same move to the pointer.
        auto& input = GetWorld().System<Engine::Input>();
        // A touch takes precedence; the mouse position is used only when no finger is down.
        Engine::Vec2 screen = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
        float z = marker->Parent() ? marker->Parent()->Position().z : 0.0f;
        marker->SetPosition(Engine::ScreenMapping::Of(GetWorld()).ScreenToWorld(screen, z));
    }
    Snow* ball = NextSnow();
    if (!ball) return;
    // The ball is in the air for a while and an enemy may be destroyed meanwhile, so the callback
    // holds Refs, not the raw pointers. SpecialEnemy passes itself as the second argument and null
    // for the other two.
    Engine::Ref<Enemy> hitEnemy = enemy;
    Engine::Ref<SpecialEnemy> hitSpecial = special;
    Engine::Ref<BossEnemy> hitBoss = boss;
    ball->Throwing(marker->Position().XY(), [hitEnemy, hitSpecial, hitBoss] {
        // An enemy that went meanwhile is passed as null, so no one takes the hit.
        EventManager::OnPlayerCompleteThrow.Invoke(hitEnemy.Get(), hitSpecial.Get(), hitBoss.Get());
    });
    AdvanceIdx();
}

void SnowingMode::GetThrowToPlayer() {
    // No heart is lost after the end, nor below the last one.
    if (isEndgame || totalHeart <= 0) return;
    // Lowered first, so the new count is the index of the last heart still shown: with three
    // hearts the first hit hides scores[2], and the third hides scores[0] and loses the game.
    --totalHeart;
    if (static_cast<size_t>(totalHeart) < scores.size() && scores[static_cast<size_t>(totalHeart)])
        scores[static_cast<size_t>(totalHeart)]->GetGameObject()->SetActive(false);
    if (totalHeart <= 0) OnLose();
}

void SnowingMode::GetKillSpecial() {
    const Engine::Ref<BossEnemy>* boss = PickRandom(GetWorld(), bossEnemys, "bosses");
    // The entry itself can be null if that boss has been destroyed, hence the second test.
    if (boss && *boss) (*boss)->WaitToFight();
}

void SnowingMode::GetClickPanel(PanelType type) {
    // The bus reports clicks on other panels too; those are ignored.
    if (type == PanelType::Lose) OnBack();
}

void SnowingMode::OnLose() {
    if (isEndgame) return;
    isEndgame = true;
    // Stops the scroll, so its completion no longer arrives to call OnEndgame behind the lose
    // panel.
    backMoveTween.Kill();
    // The lose panel covers the fight; a tap hint left over from an enemy must not show on it.
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Existing()) tutorial->Stop();
    if (GUIManager* gui = GUIManager::instance.Get()) gui->OpenPanel(PanelType::Lose);
    else Engine::Log::Error("SnowingMode: no GUI manager to show the lose panel");
}

void SnowingMode::OnEndgame() {
    if (isEndgame) return;
    // Set before Finish, so a ball that reaches the player from now on costs no heart.
    isEndgame = true;
    Finish();
}
