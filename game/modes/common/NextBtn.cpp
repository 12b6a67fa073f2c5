/*
 * Swings a sign about its pivot between a down and a standing angle and reports a tap on it. Init
 * sets the pose and delay and comes before StandUp; isStandup then lets StandUp and Down take
 * effect only in turn. StandUp starts tweens kept in handles, and Down ends them through those
 * handles before turning the sign away.
 */
#include "game/modes/common/NextBtn.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/shell/EventManager.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(NextBtn)

void NextBtn::Reflect(Engine::TypeBuilder<NextBtn>& b) {
    b.Field("btn", &NextBtn::btn)
        .Field("lightingFx", &NextBtn::lightingFx)
        .Field("isUpper", &NextBtn::isUpper)
        .Field("timeDelay", &NextBtn::timeDelay)
        .Field("isStandup", &NextBtn::isStandup);
}

void NextBtn::Awake() {
    // Hooked once for the sign's whole life: the sign is never disabled while it may be tapped.
    if (Engine::Button* button = btn.Get()) forLifetime.Listen(button->onClick, [this] { OnComplete(); });
}

void NextBtn::OnDestroy() {
    forLifetime.Clear();
    KillAll();
}

void NextBtn::Init(bool _isUpper, float _timeDelay) {
    isUpper = _isUpper;
    Engine::GameObject* go = GetGameObject();
    Engine::Vec3 e = go->LocalEulerAngles();
    // Added to the present angle, so Init belongs to a fresh sign: a second call with false would
    // turn it by another 180 degrees.
    go->SetLocalEulerAngles({e.x, e.y, e.z + (isUpper ? 0.0f : 180.0f)});
    timeDelay = _timeDelay;
}

void NextBtn::StandUp() {
    if (isStandup) return;
    isStandup = true;
    Engine::GameObject* go = GetGameObject();
    Engine::GameObject* punched = btn ? btn->GetGameObject() : go;
    scaleTween = Engine::Tweens::PunchScale(punched, {0.1f, 0.1f, 0.1f}, 1, 5, 2).SetDelay(kPunchDelay).SetLoops(-1);
    Engine::Ref<Engine::GameObject> sign = go;
    // With the default delay of 1 s and a swing of 1 s the sign arrives at 2 s, just when the
    // punch set to kPunchDelay begins.
    delayTween2 = Engine::Tweens::DelayedCall(
        timeDelay,
        [this, sign] {
            if (sign) Engine::Tweens::LocalRotate(sign.Get(), {0, 0, StandAngle()}, kSwingSeconds);
        },
        this);
    delayTween = Engine::Tweens::DelayedCall(
                     1,
                     [this] {
                         if (Engine::ParticleSystem* fx = lightingFx.Get()) fx->Play();
                     },
                     this)
                     .SetLoops(-1);
}

void NextBtn::Down() {
    if (!isStandup) return;
    isStandup = false;
    if (btn) btn->SetInteractable(false);
    scaleTween.Kill();
    delayTween.Kill();
    // A swing-in still pending or running would fight the swing-out.
    delayTween2.Kill();
    Engine::GameObject* go = GetGameObject();
    Engine::Tweens::Kill(go);
    Engine::Tweens::LocalRotate(go, {0, 0, DownAngle()}, kSwingSeconds).OnComplete([this] {
        if (btn) btn->SetInteractable(true);
    });
}

void NextBtn::OnComplete() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::Click);
    // isStandup is still true here, so a StandUp called by a handler returns at once.
    EventManager::OnNextSession.Invoke();
    Down();
    delayTween2.Kill();
    delayTween.Kill();
}

void NextBtn::KillAll() {
    scaleTween.Kill();
    delayTween.Kill();
    delayTween2.Kill();
}
