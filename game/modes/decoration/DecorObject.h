#pragma once
// What the decorated objects of the decoration modes share (the sock's SockDecor, the glove's and
// the ornament's BallDecor): the object's images (body, cover, cuff, sling; cuff and sling may be
// absent), the shape, cuff and sling pictures, and sticker stamps put where the object is tapped.
//
// The object's own image is its hit area (usually transparent). A tap places a stamp of the
// current sticker (from the template decorImgPb, no hit target) under the object's parent at the
// pointer, when sticker mode is on and the derived object does not refuse the point; without
// isLimited at most two are placed.
//
// Set in the template: decorImgPb, mainImg, coverImg, wristImg, slingImg.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

class DecorObject : public Engine::Component, public Engine::IPointerClickHandler {
public:
    Engine::TemplateRef decorImgPb;
    Engine::Ref<Engine::Image> mainImg;
    Engine::Ref<Engine::Image> coverImg;
    Engine::Ref<Engine::Image> wristImg;
    Engine::Ref<Engine::Image> slingImg;
    std::shared_ptr<Engine::Sprite> curSticker;
    bool isStickerMode = false;
    bool isLimited = false;
    float curStickScale = 0.5f;
    int countClick = 0;

    static constexpr int kUnlimitedFrom = 2;

    Engine::Image* MainImg() const { return mainImg.Get(); }
    Engine::Image* SlingImg() const { return slingImg.Get(); }
    Engine::Image* WristImg() const { return wristImg.Get(); }

    // The shape: on the body, the cover and the object's own image (the hit area), natively sized.
    void OnChangeBall(std::shared_ptr<Engine::Sprite> sprite);
    // Ends sticker mode and puts the picture on the cuff / the sling, natively sized.
    virtual void ChangeWrist(std::shared_ptr<Engine::Sprite> sprite);
    virtual void ChangeSling(std::shared_ptr<Engine::Sprite> sprite);
    // Taps now place this sticker at _curScale (limit lifted when _isLimited).
    virtual void ChangeSticker(std::shared_ptr<Engine::Sprite> sprite, float _curScale, bool _isLimited);

    // A tap: a sticker stamp at the pointer, if allowed.
    void OnPointerClick(Engine::PointerEventData& data) override;
    // Places a sticker stamp at world point p as a tap there would; the stamp or null.
    Engine::GameObject* TapAt(Engine::Vec3 p);

    static void Reflect(Engine::TypeBuilder<DecorObject>& b);

protected:
    void Awake() override;
    // Whether a tap at world point p places nothing (besides the mode and limit rules).
    virtual bool RefusesTapAt(Engine::Vec3) const { return false; }
    virtual void OnStickerPlaced() {}
    // An image from decorImgPb under `under`, with the sprite natively sized; null when the
    // template is missing.
    Engine::Image* MakeStampImage(Engine::GameObject* under, const std::shared_ptr<Engine::Sprite>& sprite);
    Engine::Vec3 PointerWorld(float z) const;
};
