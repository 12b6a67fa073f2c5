#include "engine/anim/SkeletonGraphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/draw/DrawContext.h"
#include "engine/draw/Sprite.h"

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
    if (!built || builtFor != skeletonData.get()) Build();
}

void SkeletonGraphic::Build() {
    built = true;
    builtFor = skeletonData.get();
    skeleton = Skeleton(skeletonData);
    state = AnimationState(skeletonData);
    sprites.assign(skeletonData ? skeletonData->Attachments().size() : 0, nullptr);
    spriteTried.assign(sprites.size(), false);
    if (!skeletonData) return;
    if (!initialSkin.empty()) {
        if (skeleton.SetSkin(initialSkin)) skeleton.SetSlotsToSetupPose();
        else Log::Errorf("Skeleton \"{}\" has no skin \"{}\"", skeletonData->Name(), initialSkin);
    }
    if (!startingAnimation.empty()) state.SetAnimation(0, startingAnimation, startingLoop);
    ApplyPose();
    if (GameObject* go = GetGameObject(); go && go->GetRectTransform()) {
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
    state.Update((unscaledTime ? time.unscaledDeltaTime : time.deltaTime) * timeScale);
}

void SkeletonGraphic::LateUpdate() { ApplyPose(); }

const Sprite* SkeletonGraphic::SpriteOf(const Attachment& attachment) {
    auto id = static_cast<size_t>(attachment.id);
    if (id >= sprites.size()) return nullptr;
    if (!spriteTried[id]) {
        spriteTried[id] = true;
        sprites[id] = Sprite::Load(attachment.sprite);
    }
    return sprites[id].get();
}

void SkeletonGraphic::Draw(DrawContext& context) {
    EnsureBuilt();
    if (!skeletonData) return;
    Color base = DrawColor(context.GroupAlpha());
    const auto& bones = skeleton.Bones();
    for (const Slot& slot : skeleton.Slots())
        if (slot.attachment) DrawAttachment(context, bones[slot.data->bone], *slot.attachment, base * slot.color);
}

void SkeletonGraphic::DrawAttachment(DrawContext& context, const Bone& bone, const Attachment& attachment,
                                     Color color) {
    const Sprite* sprite = SpriteOf(attachment);
    if (!sprite || color.a <= 0) return;
    Vec2 size{attachment.width, attachment.height};
    if (size.x <= 0) size.x = sprite->NativeSize().x;
    if (size.y <= 0) size.y = sprite->NativeSize().y;
    // The picture's extent in the object's space, through the bone's scale, picks the raster size.
    float stretchX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
    float stretchY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
    SDL_Texture* texture = context.SpriteTexture(*sprite, context.PixelSize({size.x * stretchX, size.y * stretchY}));
    if (!texture) return;

    float r = attachment.rotation * kDeg2Rad;
    Vec2 ax = Vec2{std::cos(r), std::sin(r)} * (size.x / 2);
    Vec2 ay = Vec2{-std::sin(r), std::cos(r)} * (size.y / 2);
    Vec2 centre{attachment.x, attachment.y};
    // Corners counter-clockwise from the bottom-left; texture v grows downwards.
    quad.Clear();
    quad.vertices.push_back({bone.LocalToWorld(centre - ax - ay), {0, 1}});
    quad.vertices.push_back({bone.LocalToWorld(centre + ax - ay), {1, 1}});
    quad.vertices.push_back({bone.LocalToWorld(centre + ax + ay), {1, 0}});
    quad.vertices.push_back({bone.LocalToWorld(centre - ax + ay), {0, 0}});
    quad.indices.insert(quad.indices.end(), {0, 1, 2, 0, 2, 3});
    context.DrawMesh(quad, texture, color);
}

}  // namespace Engine
