/*
 * Turns a drag over the object into a trail of copied stamps, and switches between that and tapped
 * stickers. ChangeLighting prepares a hidden pattern and opens stamping; each drag sample is
 * mapped to the world and handed to StampAt, which decides whether to copy the pattern.
 * ChangeSticker and OnEndGame close stamping again through canDrag.
 */
#include "game/modes/decoration/BallDecor.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/ui/Image.h"
#include "game/shell/EventManager.h"
#include "game/shell/SoundManager.h"

ENGINE_REGISTER_TYPE(BallDecor)

void BallDecor::Reflect(Engine::TypeBuilder<BallDecor>& b) {
    b.Inherit<DecorObject>()
        .Field("canDrag", &BallDecor::canDrag)
        .Field("lastPos", &BallDecor::lastPos)
        .Field("lightingImg", &BallDecor::lightingImg)
        .Field("limitObject", &BallDecor::limitObject)
        .Field("countInit", &BallDecor::countInit);
}

void BallDecor::Awake() {
    DecorObject::Awake();
    forLifetime.Listen(EventManager::OnEndgame, this,
                       [this](Engine::GameObject*, bool, Engine::GameObject*) { OnEndGame(); });
}

void BallDecor::OnDestroy() { forLifetime.Clear(); }

void BallDecor::OnEndGame() {
    canDrag = false;
    isStickerMode = false;
}

void BallDecor::ChangeLighting(std::shared_ptr<Engine::Sprite> sprite, bool isLighting) {
    canDrag = true;
    Engine::Image* image = MakeStampImage(GetGameObject(), sprite);
    lightingImg = image;
    if (image) {
        float s = isLighting ? 1.0f : kDecorStampScale;
        image->GetGameObject()->SetLocalScale({s, s, s});
        image->type = Engine::ImageType::Simple;
        // The stamp itself is only the pattern that is copied along the drag.
        image->GetGameObject()->SetActive(false);
    }
    // Reset even when no image could be made; lightingImg is then empty and StampAt places
    // nothing.
    countInit = 0;
}

void BallDecor::ChangeSticker(std::shared_ptr<Engine::Sprite> sprite, float _curScale, bool _isLimited) {
    DecorObject::ChangeSticker(std::move(sprite), _curScale, _isLimited);
    canDrag = false;
}

void BallDecor::OnStickerPlaced() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayOtherSfx(SfxOtherType::Tick);
}

Engine::GameObject* BallDecor::StampAt(Engine::Vec3 p) {
    if (!canDrag || countInit == limitObject || !lightingImg) return nullptr;
    // Measured in x and y from the last stamp: after one at (0, 0), a sample at (0.6, 0.7) is 0.92
    // away and skipped, while (0.6, 0.9) is 1.08 away and stamped. Gaps are not filled in, so a
    // jump of 5 units still puts down one stamp.
    if (std::hypot(p.x - lastPos.x, p.y - lastPos.y) < kStampSpacing) return nullptr;
    lastPos = p;
    Engine::GameObject* parentOfObject = GetGameObject()->Parent();
    float z = parentOfObject ? parentOfObject->Position().z : 0.0f;
    Engine::GameObject* copy = GetWorld().Instantiate(*lightingImg->GetGameObject(), GetGameObject());
    if (!copy) return nullptr;
    copy->SetPosition({p.x, p.y, z});
    copy->SetActive(true);
    ++countInit;
    if (SoundManager* sound = SoundManager::instance.Get()) {
        Engine::AudioSource* sfx = sound->Sfx();
        // A running effect is left to finish, so a quick trail does not restart the sound at each
        // stamp.
        if (!sfx || !sfx->IsPlaying()) sound->PlayOtherSfx(SfxOtherType::Draw);
    }
    return copy;
}

// The start of the drag is a sample too, so a stamp can appear before the first move event.
void BallDecor::OnBeginDrag(Engine::PointerEventData& data) { OnDrag(data); }

void BallDecor::OnDrag(Engine::PointerEventData& data) {
    Engine::GameObject* under = GetGameObject()->Parent();
    StampAt(Engine::ScreenMapping::Of(GetWorld()).ScreenToWorld(data.position, under ? under->Position().z : 0.0f));
}
