#pragma once
// A scratch card over a decorated object's coloured layers. The card is an object with a
// raycast-target rect over the object; strokes of the finger on it are laid on the current
// layer's ScratchMaterial (through that layer's own rect, so the card may be any size). Each
// layer keeps its own material, so the strokes of earlier layers stay as they were when a new
// layer goes on top.
//
// The steps of a new layer (the decoration modes):
//     card->SetSurfacePicture(shape);        // the object's shape: colour stays inside it
//     card->SetSurfaceImage(layerImage);     // the image whose picture is revealed
//     auto m = card->NewMaterial();          // from the surface picture and the layer's picture
//     card->ApplyMaterial(layerImage, m);    // the layer now draws through the material
//     card->Reinit();  card->SetRestoreMode(); card->Fill();   // hidden; strokes reveal it
// A change of surface picture re-initialises what the next material is made from.
//
// Headless runs keep the masks in memory: RevealedFraction tells how much of the current layer
// shows. Set in the template: surfaceSprite, maskResolution, brushRadius (canvas units),
// brushSoftness, brushStrength, brushSpacing, inputEnabled.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/ScratchMaterial.h"

namespace Engine {

class Image;

class ScratchMask : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
public:
    std::shared_ptr<Sprite> surfaceSprite;
    int maskResolution = 512;  // mask pixels along the layer's longer side
    float brushRadius = 34;    // canvas units
    float brushSoftness = 0.45f;
    float brushStrength = 0.32f;
    float brushSpacing = 0.28f;
    bool inputEnabled = true;
    // After every stroke step that laid colour (for sounds).
    CallbackList<> onStroke;

    static void Reflect(TypeBuilder<ScratchMask>& b);

    void SetSurfacePicture(std::shared_ptr<Sprite> sprite);
    void SetSurfaceImage(Image* image);
    Image* SurfaceImage() const { return surfaceImage.Get(); }
    // A material for the surface image's current picture, hidden, in restore mode; null without
    // a surface image.
    std::shared_ptr<ScratchMaterial> NewMaterial();
    // Makes `image` draw through `material` (its own drawing switched off).
    void ApplyMaterial(Image* image, std::shared_ptr<ScratchMaterial> material);
    // Strokes go to the surface image's material from now on; any stroke in progress ends.
    void Reinit();
    // Strokes reveal the layer.
    void SetRestoreMode(bool on = true);
    // Hides the whole current layer.
    void Fill();
    void SetInputEnabled(bool on) { inputEnabled = on; }

    // The current layer's material (null before the first Reinit with a layer).
    ScratchMaterial* Current() const { return current.get(); }
    float RevealedFraction() const { return current ? current->RevealedFraction() : 0.0f; }
    // Mask pixels of a screen point on the current layer.
    Vec2 MaskPoint(Vec2 screen) const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    void ApplyBrush(ScratchMaterial& m) const;

    Ref<Image> surfaceImage;
    std::shared_ptr<ScratchMaterial> current;
    bool restore = true;
    bool stroking = false;
};

}  // namespace Engine
