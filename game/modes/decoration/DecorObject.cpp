/*
 * Dresses the decorated object and turns taps on it into sticker stamps. OnPointerClick converts
 * the event's screen point to world space and passes it to TapAt, which checks the rules, has
 * MakeStampImage build a stamp and then places it. ChangeSticker must come before a tap can stamp,
 * and ChangeWrist or ChangeSling ends that state again through the shared isStickerMode flag.
 */
#include "game/modes/decoration/DecorObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

ENGINE_REGISTER_TYPE(DecorObject)

void DecorObject::Reflect(Engine::TypeBuilder<DecorObject>& b) {
    b.Field("decorImgPb", &DecorObject::decorImgPb)
        .Field("mainImg", &DecorObject::mainImg)
        .Field("coverImg", &DecorObject::coverImg)
        .Field("wristImg", &DecorObject::wristImg)
        .Field("slingImg", &DecorObject::slingImg)
        .Field("curSticker", &DecorObject::curSticker)
        .Field("isStickerMode", &DecorObject::isStickerMode)
        .Field("isLimited", &DecorObject::isLimited)
        .Field("curStickScale", &DecorObject::curStickScale)
        .Field("countClick", &DecorObject::countClick);
}

namespace {
// A null image is skipped, so objects without a cuff or sling can call this freely. The sprite
// goes in first because the native size is taken from it.
void PutSprite(Engine::Image* image, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetNativeSize();
}
}  // namespace

void DecorObject::Awake() {
    // The cuff and the sling appear only once their step aims a cell at them.
    if (wristImg) wristImg->GetGameObject()->SetActive(false);
    if (slingImg) slingImg->GetGameObject()->SetActive(false);
}

void DecorObject::OnChangeBall(std::shared_ptr<Engine::Sprite> sprite) {
    PutSprite(mainImg.Get(), sprite);
    PutSprite(coverImg.Get(), sprite);
    // The hit area follows the new shape too; otherwise taps would still be tested against the
    // size of the previous one.
    PutSprite(GetComponent<Engine::Image>(), sprite);
}

void DecorObject::ChangeWrist(std::shared_ptr<Engine::Sprite> sprite) {
    isStickerMode = false;
    PutSprite(wristImg.Get(), sprite);
}

void DecorObject::ChangeSling(std::shared_ptr<Engine::Sprite> sprite) {
    isStickerMode = false;
    PutSprite(slingImg.Get(), sprite);
}

// Nothing is drawn here; the values wait for the next tap. countClick is not reset, so stamps of
// an earlier sticker still count towards the limit.
void DecorObject::ChangeSticker(std::shared_ptr<Engine::Sprite> sprite, float _curScale, bool _isLimited) {
    curSticker = std::move(sprite);
    isStickerMode = true;
    isLimited = _isLimited;
    curStickScale = _curScale;
}

// The first touch wins over the mouse; z picks the world depth the screen point is projected to.
Engine::Vec3 DecorObject::PointerWorld(float z) const {
    auto& input = GetWorld().System<Engine::Input>();
    Engine::Vec2 screen = input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
    return Engine::ScreenMapping::Of(GetWorld()).ScreenToWorld(screen, z);
}

void DecorObject::OnPointerClick(Engine::PointerEventData& data) {
    Engine::GameObject* under = GetGameObject()->Parent();
    float z = under ? under->Position().z : 0.0f;
    TapAt(Engine::ScreenMapping::Of(GetWorld()).ScreenToWorld(data.position, z));
}

Engine::GameObject* DecorObject::TapAt(Engine::Vec3 p) {
    if (!isStickerMode) return nullptr;
    // With isLimited false, counts 0 and 1 pass and a third tap, at count 2, is refused. Despite
    // its name, isLimited set to true lifts the limit.
    if (countClick >= kUnlimitedFrom && !isLimited) return nullptr;
    if (RefusesTapAt(p)) return nullptr;
    Engine::GameObject* under = GetGameObject()->Parent();
    if (!under) return nullptr;
    ++countClick;
    Engine::Image* stamp = MakeStampImage(under, curSticker);
    if (!stamp) return nullptr;
    Engine::GameObject* go = stamp->GetGameObject();
    go->SetLocalScale({curStickScale, curStickScale, curStickScale});
    go->SetPosition({p.x, p.y, under->Position().z});
    OnStickerPlaced();
    return go;
}

Engine::Image* DecorObject::MakeStampImage(Engine::GameObject* under, const std::shared_ptr<Engine::Sprite>& sprite) {
    Engine::GameObject* proto = decorImgPb.Get();
    if (!proto || !under) {
        Engine::Log::Error("No stamp template \"" + decorImgPb.name + "\" on " + GetGameObject()->Name());
        return nullptr;
    }
    Engine::GameObject* go = GetWorld().Instantiate(*proto, under);
    auto* image = go ? go->GetComponent<Engine::Image>() : nullptr;
    if (!image) return nullptr;
    // Stamps lie over the object, so they must let later taps through to its hit area.
    image->raycastTarget = false;
    PutSprite(image, sprite);
    go->SetActive(true);
    return image;
}
