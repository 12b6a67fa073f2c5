#pragma once
// The special enemy of the snowball fight: hidden behind cover, it rises once per game, throws at
// the player, ducks for a while after its fifth hit and sinks for good after its tenth, which
// calls the boss (OnKillSpecial).
//
// It takes hits only while it is up: not while hidden, rising, ducking or sinking (canClick).
// Each hit below the limit restarts its 2 s wait, so steady tapping keeps it from throwing.
// Every rise and sink first kills the one still running, and once knocked out it never throws
// again; knocked out, it takes its tap hint away. Its moves and waits are bound to it. Main
// thread only.

#include "game/modes/snowball/EnemyBase.h"

class SpecialEnemy : public EnemyBase {
public:
    // Seconds of each rise and sink, and of the pause while ducked.
    static constexpr float kMoveSeconds = 1;
    static constexpr float kDuckPause = 1;
    // How far above the enemy the tap hint points, world units.
    static constexpr float kHintHeight = 2.8f;

    int countClick = 0;
    float totalHealthSpecial = 10;
    // Taps count; false until it has risen.
    bool canClick = false;

    using EnemyBase::AssignItem;
    // The base's set-up, with the health bar shown and the mud hidden.
    void AssignItem(int _id, std::shared_ptr<Engine::Sprite> snowmanSprite, CharacterAnimation* _character) override;
    // Shows it and raises it to showPos in 1 s with its hand up; once up it asks for a tap hint
    // 2.8 units above itself, takes hits and starts throwing.
    void GetupAndFighting();
    // A hit while up: counts it, raises OnEnemyClick(null, this, null), lowers the health bar;
    // the fifth ducks it, the tenth knocks it out, any other restarts the wait before its throw.
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    bool KnockedOut() const { return knockedOut; }
    Engine::Tween MoveTween() const { return moveTween; }

    static void Reflect(Engine::TypeBuilder<SpecialEnemy>& b);

private:
    void Duck();
    void KnockOut();
    // Kills the running rise or sink and starts a move of y to `y` in kMoveSeconds.
    Engine::Tween MoveYTo(float y);

    bool knockedOut = false;
    Engine::Tween moveTween;
    Engine::Tween pauseTween;
};
