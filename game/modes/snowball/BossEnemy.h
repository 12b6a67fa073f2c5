#pragma once
// The boss of the snowball fight: called when the special enemy is knocked out, it waits 5 s off
// screen, runs in to the middle of the screen, throws at the player and, after its third hit,
// runs off to the far side (showPos), reappears at its hidden place with full health and comes
// back 5 s later, for as long as the game lasts.
//
// Taps count while it waits and while it runs in, not while it runs away. A new run kills the
// one still going. Its runs and waits are bound to it. Main thread only.

#include "game/modes/snowball/EnemyBase.h"

class BossEnemy : public EnemyBase {
public:
    // Seconds of real time before it comes, and its running speed in world units a second.
    static constexpr float kWaitSeconds = 5;
    static constexpr float kSpeed = 5;

    float totalHealthBoss = 3;
    int countClick = 0;
    bool canClick = true;

    using EnemyBase::AssignItem;
    // The base's set-up, with the health bar shown and the mud hidden.
    void AssignItem(int _id, std::shared_ptr<Engine::Sprite> snowmanSprite, CharacterAnimation* _character) override;
    // In 5 s of real time: OnMoveToScreen.
    void WaitToFight();
    // Runs to half the world x of the GUI manager's canvas (the middle of the screen); there it
    // asks for a tap hint that follows it and starts throwing.
    void OnMoveToScreen();
    // Runs to showPos.x; there it goes back to hidePos, reset, and waits to fight again.
    void OnMoveAway();
    // A hit: counts it, raises OnEnemyClick(null, null, this), lowers the health bar; the third
    // sends it away, any other restarts the wait before its throw.
    void OnPointerClick(Engine::PointerEventData& eventData) override;

    Engine::Tween MoveTween() const { return moveTween; }
    Engine::Tween WaitTween() const { return waitTween; }

    static void Reflect(Engine::TypeBuilder<BossEnemy>& b);

private:
    float MiddleX() const;

    Engine::Tween moveTween;
    Engine::Tween waitTween;
};
