/*
 * Moves one balloon with a single tween, from its launch to a pop or the end of its rise. Awake
 * draws the picture once, while every OnAnimation draws a new place, height and time. Both endings
 * make the object inactive, and the caller has to activate it again for the next launch.
 */
#include "game/shell/Balloon.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(Balloon)

void Balloon::Reflect(Engine::TypeBuilder<Balloon>& b) {
    b.Field("imageBall", &Balloon::imageBall)
        .Field("effectPop", &Balloon::effectPop)
        .Field("soundPop", &Balloon::soundPop)
        .Field("ballSprites", &Balloon::ballSprites);
}

void Balloon::Awake() {
    if (!imageBall || ballSprites.empty()) return;
    int pick = GetWorld().GetRandom().Range(0, static_cast<int>(ballSprites.size()));
    imageBall->SetSprite(ballSprites[static_cast<size_t>(pick)]);
}

void Balloon::OnAnimation() {
    // A rise left running would compete with the new one and deactivate the balloon at its own
    // end.
    tweenMove.Kill();
    if (imageBall) imageBall->SetEnabled(true);
    Engine::Random& random = GetWorld().GetRandom();
    Engine::GameObject* go = GetGameObject();
    go->SetLocalPosition({random.Range(-kSpreadX, kSpreadX), 0, 0});
    float top = random.Range(kRiseMinY, kRiseMaxY);
    // Worked out before top grows, so that the speed stays the same: 2000 units in 5 seconds with
    // an extraRise of 400 become 2400 in 6 seconds, 400 a second both times.
    float seconds = random.Range(kRiseMinSeconds, kRiseMaxSeconds) * (top + extraRise) / top;
    top += extraRise;
    tweenMove = Engine::Tweens::LocalMoveY(go, top, seconds).SetEase(Engine::Ease::Linear).OnComplete([go] {
        go->SetActive(false);
    });
}

void Balloon::OnPointerDown(Engine::PointerEventData&) {
    tweenMove.Kill();
    if (imageBall) imageBall->SetEnabled(false);
    if (effectPop) effectPop->PlayWithChildren();
    if (soundPop) {
        // The pop has its own source, so that it does not cut the hooray; it still follows the
        // settings' sound switch, which sets the effects channel's volume.
        if (SoundManager* sound = SoundManager::instance.Get(); sound && sound->Sfx())
            soundPop->SetVolume(sound->Sfx()->GetVolume());
        soundPop->Play();
    }
    Engine::Tweens::DelayedCall(
        kPopSeconds, [this] { GetGameObject()->SetActive(false); }, this);
}
