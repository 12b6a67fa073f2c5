#pragma once
// A skeletal character on a UI canvas. It owns the character's pose (Skeleton) and what plays
// on it (AnimationState), advances the animations every frame on scaled time (or real time with
// `unscaledTime`) and draws each visible slot's picture, in draw order, through the object's
// full world transform: a 180-degree turn about y mirrors the character. Where the renderer packs
// pictures into sheets, all the pictures its skin can show come from one sheet and the whole
// character is one batch; otherwise each picture is drawn from its own texture.
//
// The skeleton origin (between the feet) sits at the rect's pivot, and the rect's size is set
// to the skeleton's size when the data is taken up. Without a display nothing is drawn but the
// animations still run.
//
// Data fields: skeletonData (the skeleton's name, "Pomko"), startingAnimation (played on track 0
// when the data is taken up; "" = none), startingLoop (default true), initialSkin ("" = the
// default skin), timeScale (default 1), unscaledTime (default false), and Graphic's color.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/draw/Mesh.h"
#include "engine/draw/SheetPiece.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Sprite;

class SkeletonGraphic : public Graphic {
public:
    std::shared_ptr<SkeletonData> skeletonData;
    std::string startingAnimation;
    bool startingLoop = true;
    std::string initialSkin;
    float timeScale = 1;
    bool unscaledTime = false;

    static void Reflect(TypeBuilder<SkeletonGraphic>& b);

    // The pose and the tracks, built from skeletonData on first use (again whenever
    // skeletonData is replaced). Live as long as this component.
    AnimationState& GetAnimationState();
    Skeleton& GetSkeleton();
    SkeletonData* GetSkeletonData() const { return skeletonData.get(); }

    // Poses the skeleton from the tracks now (done every frame in LateUpdate).
    void ApplyPose();

    void Draw(DrawContext& context) override;

protected:
    void Awake() override;
    // Advances the tracks; the pose follows in LateUpdate so that animations set by other
    // components during this frame's updates show in this frame.
    void Update() override;
    void LateUpdate() override;

private:
    void EnsureBuilt();
    void Build();
    const Sprite* SpriteOf(const Attachment& attachment);
    Vec2 SizeOf(const Attachment& attachment, const Sprite& sprite) const;
    // The pieces of the sheet: every picture the current skin (or the default one) can show.
    void CollectPieces();
    bool DrawFromSheet(DrawContext& context, Color base);
    void DrawAttachment(DrawContext& context, const Bone& bone, const Attachment& attachment, Color color);
    void AddQuad(const Bone& bone, const Attachment& attachment, Vec2 size, Vec2 uvMin, Vec2 uvMax);

    Skeleton skeleton;
    AnimationState state;
    const SkeletonData* builtFor = nullptr;
    bool built = false;
    // Sprites of the attachments by attachment id, loaded when first drawn.
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<bool> spriteTried;
    std::vector<SheetPiece> pieces;
    std::vector<int> pieceOf;  // by attachment id: index into pieces, or -1
    const Skin* piecesFor = nullptr;
    bool piecesCollected = false;
    Mesh quad;
};

}  // namespace Engine
