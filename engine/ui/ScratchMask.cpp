/*
 * Turns presses and drags into strokes on the mask of one ScratchMaterial. NewMaterial sizes a
 * material to the surface image, ApplyMaterial hangs it on a ScratchLayer beside that image, and
 * Reinit fetches it from there as the current one, which the pointer handlers, Fill and
 * SetRestoreMode then act on. Until Reinit runs, a newly applied material gets no strokes.
 */
#include "engine/ui/ScratchMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/ScreenMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScratchLayer.h"

namespace Engine {

ENGINE_REGISTER_TYPE(ScratchMask)

void ScratchMask::Reflect(TypeBuilder<ScratchMask>& b) {
    b.Field("surfaceSprite", &ScratchMask::surfaceSprite)
        .Field("maskResolution", &ScratchMask::maskResolution)
        .Field("brushRadius", &ScratchMask::brushRadius)
        .Field("brushSoftness", &ScratchMask::brushSoftness)
        .Field("brushStrength", &ScratchMask::brushStrength)
        .Field("brushSpacing", &ScratchMask::brushSpacing)
        .Field("inputEnabled", &ScratchMask::inputEnabled);
}

void ScratchMask::SetSurfacePicture(std::shared_ptr<Sprite> sprite) {
    surfaceSprite = std::move(sprite);
    // What was made from the old shape no longer fits; strokes wait for a new material.
    stroking = false;
}

void ScratchMask::SetSurfaceImage(Image* image) {
    surfaceImage = image;
    stroking = false;
}

std::shared_ptr<ScratchMaterial> ScratchMask::NewMaterial() {
    Image* image = surfaceImage.Get();
    if (!image) return nullptr;
    Rect r = image->DrawRect();
    // The longer side gets maskResolution pixels (at least 16) and the other side keeps the
    // proportion: a 300 x 150 rect at 512 gives 1.707 pixels a unit, so a 512 x 256 mask. The 1.0f
    // keeps an empty rect from dividing by zero.
    float longer = std::max({r.width, r.height, 1.0f});
    float perUnit = static_cast<float>(std::max(16, maskResolution)) / longer;
    int w = std::max(1, static_cast<int>(std::lround(r.width * perUnit)));
    int h = std::max(1, static_cast<int>(std::lround(r.height * perUnit)));
    auto m = std::make_shared<ScratchMaterial>(w, h);
    m->SetPictures(image->GetSprite().get(), surfaceSprite.get());
    m->SetRestore(restore);
    ApplyBrush(*m);
    return m;
}

void ScratchMask::ApplyMaterial(Image* image, std::shared_ptr<ScratchMaterial> material) {
    if (!image) return;
    GameObject* go = image->GetGameObject();
    // An existing layer component is reused, so a second material for the same image replaces the
    // first.
    ScratchLayer* layer = go->GetComponent<ScratchLayer>();
    if (!layer) layer = go->AddComponent<ScratchLayer>();
    layer->SetMaterial(std::move(material));
    image->SetEnabled(false);
}

void ScratchMask::Reinit() {
    stroking = false;
    current.reset();
    if (Image* image = surfaceImage.Get())
        if (auto* layer = image->GetGameObject()->GetComponent<ScratchLayer>()) current = layer->Material();
    if (current) {
        current->SetRestore(restore);
        ApplyBrush(*current);
    }
}

void ScratchMask::SetRestoreMode(bool on) {
    restore = on;
    if (current) current->SetRestore(on);
}

void ScratchMask::Fill() {
    // Fills with the opposite of what strokes do: 0 in restore mode, so there is something to
    // reveal, otherwise 1, so there is something to hide.
    if (current) current->Fill(restore ? 0.0f : 1.0f);
}

void ScratchMask::ApplyBrush(ScratchMaterial& m) const {
    Image* image = surfaceImage.Get();
    float width = image ? std::max(1.0f, image->DrawRect().width) : 1.0f;
    // Converts canvas units to mask pixels: radius 34 on a 300 unit wide image with a 512 pixel
    // mask becomes about 58. The brush is a copy, so fields changed later reach the current
    // material at the next Reinit.
    float perUnit = static_cast<float>(m.Width()) / width;
    m.brush.radius = std::max(1.0f, brushRadius * perUnit);
    m.brush.softness = brushSoftness;
    m.brush.strength = brushStrength;
    m.brush.spacing = brushSpacing;
}

Vec2 ScratchMask::MaskPoint(Vec2 screen) const {
    Image* image = surfaceImage.Get();
    if (!image || !current) return {-1, -1};
    GameObject* go = image->GetGameObject();
    Vec3 world = ScreenMapping::Of(GetWorld()).ScreenToWorld(screen, go->Position().z);
    Vec3 local = go->InverseTransformPoint(world);
    Rect r = image->DrawRect();
    if (r.width <= 0 || r.height <= 0) return {-1, -1};
    // Mask rows count downwards, hence the flipped v. Points beyond the rect are not clamped; the
    // stamp is clipped to the mask instead, so a stroke can leave and re-enter the layer.
    float u = (local.x - r.x) / r.width, v = 1 - (local.y - r.y) / r.height;
    return {u * static_cast<float>(current->Width()), v * static_cast<float>(current->Height())};
}

void ScratchMask::OnPointerDown(PointerEventData& data) {
    if (!inputEnabled || !current) return;
    stroking = true;
    current->BeginStroke(MaskPoint(data.position));
    onStroke.Invoke();
}

void ScratchMask::OnPointerUp(PointerEventData&) {
    if (current) current->EndStroke();
    stroking = false;
}

void ScratchMask::OnBeginDrag(PointerEventData& data) { OnDrag(data); }

void ScratchMask::OnDrag(PointerEventData& data) {
    if (!inputEnabled || !current) return;
    // A drag can find no stroke open, for instance when input was off at the press or the surface
    // image changed midway. Starting afresh avoids a line from the old stroke's last point.
    if (!stroking) {
        stroking = true;
        current->BeginStroke(MaskPoint(data.position));
    } else {
        current->StrokeTo(MaskPoint(data.position));
    }
    onStroke.Invoke();
}

void ScratchMask::OnEndDrag(PointerEventData& data) { OnPointerUp(data); }

}  // namespace Engine
