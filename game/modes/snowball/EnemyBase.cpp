/*
 * Sets an enemy up and drives its throw cycle: Fighting schedules Throw, the figure's animation
 * calls OnBeginThrowing, and the ball's completion calls Fighting again. isThrowing is set by
 * Throw and cleared after the splash, and blocks a new wait in between; stopFighting suspends the
 * cycle. The set-up that takes the figure has to run before the first throw, as Throw needs it.
 */
#include "game/modes/snowball/EnemyBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/characters/CharacterAnimation.h"
#include "game/modes/snowball/Snow.h"
#include "game/shell/EventManager.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(EnemyBase)

void EnemyBase::Reflect(Engine::TypeBuilder<EnemyBase>& b) {
    b.Field("snowmanImg", &EnemyBase::snowmanImg)
        .Field("heathBarImg", &EnemyBase::heathBarImg)
        .Field("snow", &EnemyBase::snow);
}

void EnemyBase::OnEnable() {
    // GetCompleteThrow is virtual, so this member pointer reaches the override of the derived
    // class. The event is heard by each enabled enemy, so an override has to check that it is the
    // one named.
    whileEnabled.Listen(EventManager::OnPlayerCompleteThrow, this, &EnemyBase::GetCompleteThrow);
}

void EnemyBase::OnDisable() { whileEnabled.Clear(); }

void EnemyBase::AssignItem(int, std::shared_ptr<Engine::Sprite> snowmanSprite, CharacterAnimation* _character) {
    if (Engine::Image* snowman = snowmanImg.Get()) {
        snowman->SetSprite(std::move(snowmanSprite));
        snowman->SetNativeSize();
        snowman->GetGameObject()->SetActive(false);
    }
    Engine::GameObject* bar = heathBarImg ? heathBarImg->GetGameObject() : nullptr;
    Engine::GameObject* fill = bar ? bar->Child(0) : nullptr;
    // The fill is looked up before SetHealth, which does nothing while healthBarFill is null.
    healthBarFill = fill ? fill->GetComponent<Engine::Image>() : nullptr;
    SetHealth(1);
    character = _character;
    if (Snow* ball = snow.Get()) ball->AssignItem(-1);
}

void EnemyBase::AssignItem(Engine::Vec3 _showPos, Engine::Vec3 _hidePos, Engine::Vec2 _endThrowingPos) {
    showPos = _showPos;
    hidePos = _hidePos;
    endThrowingPos = {_endThrowingPos.x, _endThrowingPos.y, 0};
    GetGameObject()->SetPosition(hidePos);
}

void EnemyBase::Fighting(CharacterAnimation*, bool isBoss) {
    if (stopFighting || isThrowing) return;
    // Two calls within the 2 s thus leave no throw pending; a caller that wants to restart the
    // wait kills fightingTween first.
    if (fightingTween.IsActive()) {
        fightingTween.Kill();
        return;
    }
    fightingTween = Engine::Tweens::DelayedCall(
        kFightingWait, [this, isBoss] { Throw(isBoss); }, this);
}

void EnemyBase::Throw(bool isBoss) {
    isThrowing = true;
    CharacterAnimation* figure = character.Get();
    if (!figure) return;
    Snow* ball = snow.Get();
    // The ball starts from where the figure's own snowball is at this moment, so the throw fits an
    // enemy that has moved.
    if (ball && figure->SnowBall()) ball->GetGameObject()->SetPosition(figure->SnowBall()->GetGameObject()->Position());
    // The animation calls back later, so the callback holds a Ref and looks the enemy up again
    // instead of relying on this.
    Engine::Ref<EnemyBase> self = this;
    auto begin = [self, isBoss] {
        if (EnemyBase* enemy = self.Get()) enemy->OnBeginThrowing(isBoss);
    };
    if (isBoss) figure->PlayBossThrowing(begin, {});
    else figure->PlayThrowing(begin, {});
}

void EnemyBase::OnBeginThrowing(bool isBoss) {
    // A throw that comes due while throwing is suspended plays the figure's throw but keeps the
    // ball; isThrowing stays set until the enemy resets.
    if (stopFighting) return;
    Snow* ball = snow.Get();
    if (!ball) return;
    // This has to precede ThrowingToPlayer, which reads the current scale as the start of its
    // growth.
    ball->GetGameObject()->SetLocalScale({0.5f, 0.5f, 0.5f});
    Engine::Ref<EnemyBase> self = this;
    ball->ThrowingToPlayer(endThrowingPos.XY(), [self, isBoss] {
        EnemyBase* enemy = self.Get();
        if (!enemy) return;
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::BallThrowing);
        EventManager::OnThrowToPlayer.Invoke();
        // Cleared before Fighting, which would return at once with it still set and end the cycle.
        enemy->isThrowing = false;
        if (!enemy->stopFighting) enemy->Fighting(enemy->character.Get(), isBoss);
    });
}

void EnemyBase::SetHealth(float fill) {
    if (Engine::Image* image = healthBarFill.Get()) image->SetFillAmount(fill);
}

void EnemyBase::ShowHealthBar(bool visible) {
    if (heathBarImg) heathBarImg->GetGameObject()->SetActive(visible);
}

void EnemyBase::ShowMud(bool visible) {
    CharacterAnimation* figure = character.Get();
    if (figure && figure->MuddyImg()) figure->MuddyImg()->GetGameObject()->SetActive(visible);
}
