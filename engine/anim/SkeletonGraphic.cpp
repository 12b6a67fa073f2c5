/*
 * Turns shared skeleton data into a posed, animated and drawn character. Update only advances the
 * tracks, LateUpdate applies them to the bones, and Draw reads the bones and slots that result.
 * These steps all pass through EnsureBuilt, so a replaced skeletonData takes effect at whichever
 * of them runs next. Drawing tries one sheet for the whole character and falls back to a texture
 * per picture; both ways use the same sprite cache, indexed by attachment id, and the same scratch
 * mesh.
 */
#include "engine/anim/SkeletonGraphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteSheetCache.h"

namespace Engine {

ENGINE_REGISTER_TYPE(SkeletonGraphic)

void SkeletonGraphic::Reflect(TypeBuilder<SkeletonGraphic>& b) {
    b.Inherit<Graphic>();
    b.Field("skeletonData", &SkeletonGraphic::skeletonData);
    b.Field("startingAnimation", &SkeletonGraphic::startingAnimation);
    b.Field("startingLoop", &SkeletonGraphic::startingLoop);
    b.Field("initialSkin", &SkeletonGraphic::initialSkin);
    b.Field("timeScale", &SkeletonGraphic::timeScale);
    b.Field("unscaledTime", &SkeletonGraphic::unscaledTime);
}

AnimationState& SkeletonGraphic::GetAnimationState() {
    EnsureBuilt();
    return state;
}

Skeleton& SkeletonGraphic::GetSkeleton() {
    EnsureBuilt();
    return skeleton;
}

void SkeletonGraphic::EnsureBuilt() {
    // Data is compared by address, so changing the same SkeletonData in place does not rebuild.
    // Null data counts as built too, which keeps an empty component from rebuilding on every call.
    if (!built || builtFor != skeletonData.get()) Build();
}

void SkeletonGraphic::Build() {
    // Both marks are set first because ApplyPose below calls EnsureBuilt again; setting them at
    // the end would make Build call itself without end.
    built = true;
    builtFor = skeletonData.get();
    skeleton = Skeleton(skeletonData);
    state = AnimationState(skeletonData);
    sprites.assign(skeletonData ? skeletonData->Attachments().size() : 0, nullptr);
    spriteTried.assign(sprites.size(), false);
    // The pieces hold raw pointers into the sprite cache that was just emptied, so they must be
    // collected again before the next sheet is drawn.
    piecesCollected = false;
    if (!skeletonData) return;
    if (!initialSkin.empty()) {
        if (skeleton.SetSkin(initialSkin)) skeleton.SetSlotsToSetupPose();
        else Log::Errorf("Skeleton \"{}\" has no skin \"{}\"", skeletonData->Name(), initialSkin);
    }
    if (!startingAnimation.empty()) state.SetAnimation(0, startingAnimation, startingLoop);
    // Posing here gives the bones a valid pose even for a Draw that comes before the first
    // LateUpdate.
    ApplyPose();
    if (GameObject* go = GetGameObject(); go && go->GetRectTransform()) {
        // Axis 0 is the width and 1 the height. This runs on every rebuild, so new data overwrites
        // a size set in the meantime.
        go->SetSizeWithCurrentAnchors(0, skeletonData->Size().x);
        go->SetSizeWithCurrentAnchors(1, skeletonData->Size().y);
    }
}

void SkeletonGraphic::ApplyPose() {
    EnsureBuilt();
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
}

void SkeletonGraphic::Awake() { EnsureBuilt(); }

void SkeletonGraphic::Update() {
    EnsureBuilt();
    const Time& time = GetWorld().GetTime();
    // timeScale multiplies whichever clock is chosen: 2 with a delta of 0.016 advances the tracks
    // by 0.032, and 0 holds them still.
    state.Update((unscaledTime ? time.unscaledDeltaTime : time.deltaTime) * timeScale);
}

void SkeletonGraphic::LateUpdate() { ApplyPose(); }

const Sprite* SkeletonGraphic::SpriteOf(const Attachment& attachment) {
    auto id = static_cast<size_t>(attachment.id);
    if (id >= sprites.size()) return nullptr;
    if (!spriteTried[id]) {
        // Marked before the load, so a picture that fails to load stays null and is not tried
        // again on every frame until the next rebuild.
        spriteTried[id] = true;
        sprites[id] = Sprite::Load(attachment.sprite);
    }
    return sprites[id].get();
}

Vec2 SkeletonGraphic::SizeOf(const Attachment& attachment, const Sprite& sprite) const {
    Vec2 size{attachment.width, attachment.height};
    // Each side falls back on its own, without keeping the proportions: an attachment of 40 x 0
    // with a 64 x 32 sprite becomes 40 x 32.
    if (size.x <= 0) size.x = sprite.NativeSize().x;
    if (size.y <= 0) size.y = sprite.NativeSize().y;
    return size;
}

void SkeletonGraphic::CollectPieces() {
    piecesCollected = true;
    piecesFor = skeleton.GetSkin();
    pieces.clear();
    pieceOf.assign(skeletonData->Attachments().size(), -1);
    const auto& slots = skeletonData->Slots();
    for (size_t s = 0; s < slots.size(); ++s) {
        for (size_t n = 0; n < slots[s].attachmentNames.size(); ++n) {
            const Attachment* a = skeleton.ResolveAttachment(static_cast<int>(s), static_cast<int>(n));
            // An attachment reached a second time already has its index and is skipped, so it
            // takes one place in the sheet. One whose sprite does not load keeps -1, and
            // DrawFromSheet passes over it.
            if (!a || static_cast<size_t>(a->id) >= pieceOf.size() || pieceOf[static_cast<size_t>(a->id)] >= 0)
                continue;
            const Sprite* sprite = SpriteOf(*a);
            if (!sprite) continue;
            pieceOf[static_cast<size_t>(a->id)] = static_cast<int>(pieces.size());
            pieces.push_back({sprite, SizeOf(*a, *sprite)});
        }
    }
}

bool SkeletonGraphic::DrawFromSheet(DrawContext& context, Color base) {
    if (!piecesCollected || piecesFor != skeleton.GetSkin()) CollectPieces();
    // One scale for the whole character: the parts are drawn at their size in the setup pose, and
    // the small squash and stretch of the animations is drawn from that.
    SheetImage sheet = context.SpriteSheet({&pieces, skeletonData->Size(), context.PixelSize({1, 1})});
    // The two results differ: false sends Draw to the picture-by-picture path, while a supported
    // sheet that has no texture counts as handled and draws nothing this time.
    if (!sheet.supported) return false;
    if (!sheet.texture) return true;
    const auto& bones = skeleton.Bones();
    quad.Clear();
    Color drawn = base;
    auto flush = [&] {
        if (!quad.Empty()) context.DrawMesh(quad, sheet.texture, drawn);
        quad.Clear();
    };
    for (const Slot& slot : skeleton.Slots()) {
        if (!slot.attachment) continue;
        auto id = static_cast<size_t>(slot.attachment->id);
        int piece = id < pieceOf.size() ? pieceOf[id] : -1;
        Color color = base * slot.color;
        if (piece < 0 || color.a <= 0) continue;
        // The mesh has one tint: parts of another colour start another mesh (still one texture).
        if (color != drawn) flush();
        // Changed only after the flush, which still needs the old colour for the quads gathered so
        // far. Visible slots in white, white, red, white give three meshes; joining the last to
        // the first would break the draw order.
        drawn = color;
        const SheetRect& r = (*sheet.rects)[static_cast<size_t>(piece)];
        AddQuad(bones[slot.data->bone], *slot.attachment, pieces[static_cast<size_t>(piece)].size, r.uvMin, r.uvMax);
    }
    // The last run of equal colour has no later change to send it out.
    flush();
    return true;
}

void SkeletonGraphic::Draw(DrawContext& context) {
    EnsureBuilt();
    if (!skeletonData) return;
    Color base = DrawColor(context.GroupAlpha());
    if (DrawFromSheet(context, base)) return;
    const auto& bones = skeleton.Bones();
    for (const Slot& slot : skeleton.Slots())
        if (slot.attachment) DrawAttachment(context, bones[slot.data->bone], *slot.attachment, base * slot.color);
}

void SkeletonGraphic::DrawAttachment(DrawContext& context, const Bone& bone, const Attachment& attachment,
                                     Color color) {
    const Sprite* sprite = SpriteOf(attachment);
    if (!sprite || color.a <= 0) return;
    Vec2 size = SizeOf(attachment, *sprite);
    // The picture's extent in the object's space, through the bone's scale, picks the raster size.
    float stretchX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
    // Each stretch is the length of a pair of matrix entries, so turning the bone does not alter
    // it: a = 0 with c = 2 gives 2, just as a = 2 with c = 0 does.
    float stretchY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
    SDL_Texture* texture = context.SpriteTexture(*sprite, context.PixelSize({size.x * stretchX, size.y * stretchY}));
    if (!texture) return;
    quad.Clear();
    AddQuad(bone, attachment, size, {0, 0}, {1, 1});
    context.DrawMesh(quad, texture, color);
}

void SkeletonGraphic::AddQuad(const Bone& bone, const Attachment& attachment, Vec2 size, Vec2 uvMin, Vec2 uvMax) {
    float r = attachment.rotation * kDeg2Rad;
    // Half the width and half the height, turned by the attachment's own rotation: a 40 x 20
    // picture at 90 degrees gives ax = (0, 20) and ay = (-10, 0).
    Vec2 ax = Vec2{std::cos(r), std::sin(r)} * (size.x / 2);
    Vec2 ay = Vec2{-std::sin(r), std::cos(r)} * (size.y / 2);
    Vec2 centre{attachment.x, attachment.y};
    // Corners counter-clockwise from the bottom-left; texture v grows downwards.
    int base = static_cast<int>(quad.vertices.size());
    quad.vertices.push_back({bone.LocalToWorld(centre - ax - ay), {uvMin.x, uvMax.y}});
    quad.vertices.push_back({bone.LocalToWorld(centre + ax - ay), {uvMax.x, uvMax.y}});
    quad.vertices.push_back({bone.LocalToWorld(centre + ax + ay), {uvMax.x, uvMin.y}});
    quad.vertices.push_back({bone.LocalToWorld(centre - ax + ay), {uvMin.x, uvMin.y}});
    // Indices count from the vertices already in the mesh, so quads can pile up in it: the second
    // quad has base 4 and adds 4, 5, 6 and 4, 6, 7.
    quad.indices.insert(quad.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace Engine
