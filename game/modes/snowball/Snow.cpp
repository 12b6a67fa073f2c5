/*
 * Flies a snowball to a point, shows its splash and puts it back for the next throw. Throwing and
 * ThrowingToPlayer both begin with Launch and end in Land, which after timeAnim seconds resets the
 * ball and then calls the caller's completion. AssignItem has to run first, because the reset
 * relies on the start position it records.
 */
#include "game/modes/snowball/Snow.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(Snow)

void Snow::Reflect(Engine::TypeBuilder<Snow>& b) {
    b.Field("anim", &Snow::anim).Field("timeAnim", &Snow::timeAnim).Field("snowImg", &Snow::snowImg);
}

void Snow::AssignItem(int _id) {
    id = _id;
    Engine::GameObject* go = GetGameObject();
    startPos = go->Position().XY();
    startScale = go->LocalScale();
    ShowSplash(false);
    ShowPicture(false);
    go->SetActive(false);
}

void Snow::Launch() {
    Engine::GameObject* go = GetGameObject();
    go->SetAsLastSibling();
    go->SetActive(true);
    ShowPicture(true);
}

void Snow::Throwing(Engine::Vec2 endPos, std::function<void()> onComplete) {
    Launch();
    Engine::GameObject* go = GetGameObject();
    Engine::Tweens::Scale(go, 0.2f, kDuration);
    Engine::Tweens::Jump(go, {endPos.x, endPos.y, 0}, 1, 1, kDuration).OnComplete([this, onComplete] {
        // Here the sound plays on impact; ThrowingToPlayer plays none and leaves that to its
        // caller.
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::BallThrowing);
        Land(onComplete);
    });
}

void Snow::ThrowingToPlayer(Engine::Vec2 endPos, std::function<void()> onComplete) {
    Launch();
    Engine::GameObject* go = GetGameObject();
    // Replaces the scale kept by AssignItem, so the reset returns to the one set just before this
    // throw: from 0.5 the ball grows to 1, then goes back to 0.5.
    startScale = go->LocalScale();
    Engine::Tweens::Scale(go, startScale + Engine::Vec3{0.5f, 0.5f, 0.5f}, kDuration);
    Engine::Tweens::Move(go, {endPos.x, endPos.y, 0}, kDuration).OnComplete([this, onComplete] { Land(onComplete); });
}

void Snow::Land(std::function<void()> onComplete) {
    ShowPicture(false);
    ShowSplash(true);
    // Bound to the ball: a ball that goes with its owner never calls back.
    Engine::Tweens::DelayedCall(
        timeAnim,
        [this, onComplete] {
            // The reset comes before the callback, so a callback that throws again finds the ball
            // back at its start and is not undone by the reset.
            OnCompleteThrow();
            if (onComplete) onComplete();
        },
        this);
}

void Snow::OnCompleteThrow() {
    // The picture is enabled again but stays unseen, as the whole object is switched off until the
    // next Launch.
    ShowPicture(true);
    ShowSplash(false);
    Engine::GameObject* go = GetGameObject();
    go->SetActive(false);
    go->SetLocalScale(startScale);
    go->SetPosition({startPos.x, startPos.y, 0});
}

void Snow::ShowPicture(bool visible) {
    if (snowImg) snowImg->SetEnabled(visible);
}

void Snow::ShowSplash(bool visible) {
    Engine::GameObject* splash = anim.Get();
    if (!splash) return;
    splash->SetActive(visible);
    if (visible)
        for (Engine::ParticleSystem* puff : splash->GetComponentsInChildren<Engine::ParticleSystem>(true)) puff->Play();
}
