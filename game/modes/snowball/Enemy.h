#pragma once
// The ordinary enemy of the snowball fight: walks about near its spawn point (its parent) and
// never throws. The first tap stops it for good (idle, then a laugh); the first ball that lands
// on it leaves it muddy; a ball that lands after five or more taps turns it into a snowman. A
// snowman can still be tapped: each tap throws a ball at it and puts the snowman state on again.
//
// Walking: to a random point within `radius` world units of the spawn point on x and y, at
// `speed` world units a second, then to the next, until stopped. Main thread only.

#include "game/modes/snowball/EnemyBase.h"

class Enemy : public EnemyBase {
public:
    // Taps after which a landed ball makes a snowman.
    static constexpr int kFreezeClicks = 5;

    float rdX = 0, rdY = 0;
    float radius = 1;
    Engine::Vec2 rdPos;
    bool isStop = false;
    float speed = 1;
    bool isFreezy = false;
    bool isMuddy = false;
    bool canClick = true;
    int countClick = 0;

    using EnemyBase::AssignItem;
    // The base's set-up, then at the spawn point's origin, health bar and mud hidden.
    void AssignItem(int _id, std::shared_ptr<Engine::Sprite> snowmanSprite, CharacterAnimation* _character) override;
    // Picks the next random point and walks there; on arrival, unless stopped, the next.
    void MoveRandom();
    // Stops walking for good: the figure idles, then laughs.
    void StopMove();
    // Counts the tap, raises OnEnemyClick(this, null, null) and stops.
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // When the ball was for this enemy: muddy the first time; a snowman from the fifth tap on.
    void GetCompleteThrow(Enemy* enemy, SpecialEnemy* special, BossEnemy* boss) override;

    Engine::Tween TweenMove() const { return tweenMove; }

    static void Reflect(Engine::TypeBuilder<Enemy>& b);

protected:
    void Start() override;

private:
    Engine::Tween tweenMove;
};
