/*
 * Runs the boss in a loop of timed calls and moves: WaitToFight leads to OnMoveToScreen, whose
 * arrival enters the base's throw cycle, and enough taps lead to OnMoveAway, whose arrival resets
 * the state and waits again. Taps share stopFighting and fightingTween with the throw cycle, so
 * the order of changes to them matters.
 */
#include "game/modes/snowball/BossEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/TutorialManager.h"
#include "game/shell/EventManager.h"
#include "game/shell/GUIManager.h"

ENGINE_REGISTER_TYPE(BossEnemy)

void BossEnemy::Reflect(Engine::TypeBuilder<BossEnemy>& b) { b.Inherit<EnemyBase>(); }

void BossEnemy::AssignItem(int _id, std::shared_ptr<Engine::Sprite> snowmanSprite, CharacterAnimation* _character) {
    // The base call comes first because it stores the figure that ShowMud looks up.
    EnemyBase::AssignItem(_id, std::move(snowmanSprite), _character);
    ShowHealthBar(true);
    ShowMud(false);
}

void BossEnemy::WaitToFight() {
    waitTween.Kill();
    waitTween = Engine::Tweens::DelayedCall(
        kWaitSeconds, [this] { OnMoveToScreen(); }, this);
}

float BossEnemy::MiddleX() const {
    GUIManager* gui = GUIManager::instance.Get();
    Engine::Canvas* canvas = gui ? gui->canvas.Get() : nullptr;
    return canvas ? canvas->GetGameObject()->Position().x * 0.5f : 0.0f;
}

void BossEnemy::OnMoveToScreen() {
    if (CharacterAnimation* figure = character.Get()) figure->PlayMove();
    moveTween.Kill();
    // SetSpeedBased makes kSpeed a speed and not a duration: 10 units take 2 s.
    moveTween = Engine::Tweens::MoveX(GetGameObject(), MiddleX(), kSpeed).SetSpeedBased().OnComplete([this] {
        // Standing still, it idles until its first throw rather than running on the spot.
        if (CharacterAnimation* figure = character.Get()) figure->PlayIdle();
        if (auto* tutorial = Brix::Tutorial::TutorialManager::Instance()) tutorial->StartPointer(GetGameObject(), true);
        Fighting(character.Get(), true);
    });
}

void BossEnemy::OnMoveAway() {
    canClick = false;
    if (CharacterAnimation* figure = character.Get()) figure->PlayMove();
    moveTween.Kill();
    moveTween = Engine::Tweens::MoveX(GetGameObject(), showPos.x, kSpeed).SetSpeedBased().OnComplete([this] {
        GetGameObject()->SetPosition(hidePos);
        countClick = 0;
        canClick = true;
        SetHealth(1);
        fightingTween.Kill();
        isThrowing = false;
        stopFighting = false;
        WaitToFight();
    });
}

void BossEnemy::OnPointerClick(Engine::PointerEventData&) {
    if (!canClick) return;
    ++countClick;
    EventManager::OnEnemyClick.Invoke(nullptr, nullptr, this);
    stopFighting = true;
    // With a total of 3 the bar goes to 2/3, 1/3 and 0. On the last hit stopFighting stays true,
    // so a throw that comes due during the run keeps its ball.
    SetHealth(1 - static_cast<float>(countClick) / totalHealthBoss);
    if (countClick >= static_cast<int>(totalHealthBoss)) {
        OnMoveAway();
        return;
    }
    stopFighting = false;
    // A pending wait is killed first, since Fighting would otherwise cancel it and start nothing.
    // With a ball still in flight Fighting returns, and the landing starts the next wait.
    fightingTween.Kill();
    Fighting(character.Get(), true);
}
