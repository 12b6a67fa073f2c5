#pragma once
// What the three enemies of the snowball fight share: an animated figure (a CharacterAnimation
// child), its own snowball for throwing at the player, a snowman picture and a health bar, the
// places where it shows and hides, and the throw cycle of the special enemy and the boss.
//
// Throw cycle: Fighting waits 2 s of real time, then the figure throws; the ball flies to
// endThrowingPos and, once its splash is over, the ball-throwing sound plays, OnThrowToPlayer is
// raised (the player loses a heart) and, unless throwing is suspended, the next wait starts. So
// an undisturbed enemy throws every 2 s plus the ball's flight and splash.
//
// While enabled, an enemy hears OnPlayerCompleteThrow (GetCompleteThrow; each kind reacts only
// when it is the enemy named). Every wait is bound to the enemy, so none outlives it.
// Main thread only.
//
// Set in the template: snowmanImg, heathBarImg (its first child holds the fill image), snow.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandlers.h"
#include "game/characters/CharacterAnimation.h"

namespace Engine {
class Image;
}

class Snow;
class Enemy;
class SpecialEnemy;
class BossEnemy;

class EnemyBase : public Engine::Component, public Engine::IPointerClickHandler {
public:
    // The wait before each throw, seconds of real time.
    static constexpr float kFightingWait = 2;

    Engine::Ref<Engine::Image> snowmanImg;
    Engine::Ref<Engine::Image> heathBarImg;
    Engine::Ref<Snow> snow;

    // A throw has been scheduled and its ball has not yet landed.
    bool isThrowing = false;
    // Throwing is suspended.
    bool stopFighting = false;
    Engine::Vec3 showPos;
    Engine::Vec3 hidePos;

    // Set-up: the snowman picture at its native size, hidden; the health bar full; the figure
    // taken as this enemy's; its own ball assigned (-1). _id is not used.
    virtual void AssignItem(int _id, std::shared_ptr<Engine::Sprite> snowmanSprite, CharacterAnimation* _character);
    // Placement: keeps the shown and hidden positions and the landing point of its throws
    // (z = 0), and puts the enemy at hidePos (world positions).
    void AssignItem(Engine::Vec3 _showPos, Engine::Vec3 _hidePos, Engine::Vec2 _endThrowingPos);
    // Starts the 2 s wait before the next throw, unless suspended or already throwing. A wait
    // still pending is cancelled instead, and nothing starts.
    virtual void Fighting(CharacterAnimation* curCharacter, bool isBoss);
    void OnPointerClick(Engine::PointerEventData&) override {}
    // Handler of OnPlayerCompleteThrow while enabled; nothing in the base.
    virtual void GetCompleteThrow(Enemy*, SpecialEnemy*, BossEnemy*) {}

    CharacterAnimation* Character() const { return character.Get(); }
    Engine::Image* HealthBarFill() const { return healthBarFill.Get(); }
    Engine::Tween FightingTween() const { return fightingTween; }
    Engine::Vec3 EndThrowingPos() const { return endThrowingPos; }

    static void Reflect(Engine::TypeBuilder<EnemyBase>& b);

protected:
    void OnEnable() override;
    void OnDisable() override;

    void SetHealth(float fill);
    void ShowHealthBar(bool visible);
    void ShowMud(bool visible);

    Engine::Ref<CharacterAnimation> character;
    Engine::Ref<Engine::Image> healthBarFill;
    Engine::Tween fightingTween;
    Engine::Vec3 endThrowingPos;
    Engine::Subscriptions whileEnabled;

private:
    void Throw(bool isBoss);
    void OnBeginThrowing(bool isBoss);
};
