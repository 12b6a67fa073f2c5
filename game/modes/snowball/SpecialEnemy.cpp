#include "game/modes/snowball/SpecialEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/characters/CharacterAnimation.h"
#include "game/characters/TutorialManager.h"
#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(SpecialEnemy)

void SpecialEnemy::Reflect(Engine::TypeBuilder<SpecialEnemy>& b) { b.Inherit<EnemyBase>(); }

void SpecialEnemy::AssignItem(int _id, std::shared_ptr<Engine::Sprite> snowmanSprite, CharacterAnimation* _character) {
    EnemyBase::AssignItem(_id, std::move(snowmanSprite), _character);
    ShowHealthBar(true);
    ShowMud(false);
}

Engine::Tween SpecialEnemy::MoveYTo(float y) {
    // A new move under a running one would leave two tweens fighting over y.
    moveTween.Kill();
    moveTween = Engine::Tweens::MoveY(GetGameObject(), y, kMoveSeconds);
    return moveTween;
}

void SpecialEnemy::GetupAndFighting() {
    stopFighting = true;
    canClick = false;
    GetGameObject()->SetActive(true);
    if (CharacterAnimation* figure = character.Get()) figure->PlayWaitToThrow({});
    MoveYTo(showPos.y).OnComplete([this] {
        if (auto* tutorial = Brix::Tutorial::TutorialManager::Instance())
            tutorial->StartPointer(GetGameObject()->Position() + Engine::Vec3{0, kHintHeight, 0}, true);
        canClick = true;
        stopFighting = false;
        Fighting(character.Get(), false);
    });
}

void SpecialEnemy::OnPointerClick(Engine::PointerEventData&) {
    if (!canClick) return;
    ++countClick;
    EventManager::OnEnemyClick.Invoke(nullptr, this, nullptr);
    stopFighting = true;
    SetHealth(1 - static_cast<float>(countClick) / totalHealthSpecial);
    if (countClick == static_cast<int>(totalHealthSpecial / 2)) {
        Duck();
    } else if (countClick >= static_cast<int>(totalHealthSpecial)) {
        KnockOut();
    } else {
        stopFighting = false;
        fightingTween.Kill();
        Fighting(character.Get(), false);
    }
}

void SpecialEnemy::Duck() {
    canClick = false;
    fightingTween.Kill();
    MoveYTo(hidePos.y).OnComplete([this] {
        pauseTween = Engine::Tweens::DelayedCall(
            kDuckPause,
            [this] {
                // Hits count again only once it is back up.
                MoveYTo(showPos.y).OnComplete([this] {
                    canClick = true;
                    stopFighting = false;
                    Fighting(character.Get(), false);
                });
            },
            this);
    });
}

void SpecialEnemy::KnockOut() {
    canClick = false;
    knockedOut = true;
    fightingTween.Kill();
    pauseTween.Kill();
    // Its tap hint would otherwise point at an empty fort until the boss asks for its own.
    if (auto* tutorial = Brix::Tutorial::TutorialManager::Existing()) tutorial->Stop();
    EventManager::OnKillSpecial.Invoke();
    MoveYTo(hidePos.y).OnComplete([this] {
        if (CharacterAnimation* figure = character.Get()) figure->PlayIdle();
        // Throwing stays suspended: a ball still in flight must not start a new cycle while it is
        // gone.
        GetGameObject()->SetActive(false);
    });
}
