/*
 * Walks by chaining moves, each arrival picking the next point until StopMove sets isStop. A tap
 * counts, raises the event and stops the walk; mud and snowman come later, when GetCompleteThrow
 * hears of a ball that landed on this enemy. countClick links the two, raised by taps and read on
 * landing.
 */
#include "game/modes/snowball/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterAnimation.h"
#include "game/shell/EventManager.h"

ENGINE_REGISTER_TYPE(Enemy)

void Enemy::Reflect(Engine::TypeBuilder<Enemy>& b) { b.Inherit<EnemyBase>(); }

void Enemy::AssignItem(int _id, std::shared_ptr<Engine::Sprite> snowmanSprite, CharacterAnimation* _character) {
    EnemyBase::AssignItem(_id, std::move(snowmanSprite), _character);
    GetGameObject()->SetLocalPosition({0, 0, 0});
    ShowHealthBar(false);
    ShowMud(false);
}

void Enemy::Start() {
    if (character) MoveRandom();
}

void Enemy::MoveRandom() {
    isStop = false;
    Engine::Random& random = GetWorld().GetRandom();
    rdX = random.Range(-radius, radius);
    rdY = random.Range(-radius, radius);
    Engine::GameObject* go = GetGameObject();
    Engine::Vec2 spawn = go->Parent() ? go->Parent()->Position().XY() : Engine::Vec2{};
    // The offset is taken from the parent and not from where the enemy stands, so walks do not
    // drift away: with the parent at (3, 2) and offsets -0.5 and 0.25 it goes to (2.5, 2.25).
    rdPos = spawn + Engine::Vec2{rdX, rdY};
    if (CharacterAnimation* figure = character.Get()) {
        // The figures' art faces left: turned to face the way it walks, whatever it faced before.
        figure->PlayWalk(rdX > 0);
        figure->PlayWalk();
    }
    tweenMove = Engine::Tweens::Move(go, {rdPos.x, rdPos.y, 0}, speed).SetSpeedBased().OnComplete([this] {
        if (!isStop) MoveRandom();
    });
}

void Enemy::StopMove() {
    isStop = true;
    tweenMove.Kill();
    if (CharacterAnimation* figure = character.Get()) figure->StopMove();
}

void Enemy::OnPointerClick(Engine::PointerEventData&) {
    if (!canClick) return;
    ++countClick;
    EventManager::OnEnemyClick.Invoke(this, nullptr, nullptr);
    StopMove();
}

void Enemy::GetCompleteThrow(Enemy* enemy, SpecialEnemy*, BossEnemy*) {
    if (enemy != this) return;
    if (!isMuddy) {
        isMuddy = true;
        ShowMud(true);
    }
    // countClick holds taps, not landed balls: after five quick taps the first ball to land
    // already makes the snowman, and the mud shown above is hidden again in the same call.
    if (countClick < kFreezeClicks) return;
    isFreezy = true;
    ShowMud(false);
    if (CharacterAnimation* figure = character.Get()) figure->GetGameObject()->SetActive(false);
    if (snowmanImg) snowmanImg->GetGameObject()->SetActive(true);
    StopMove();
}
