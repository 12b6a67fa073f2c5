#pragma once
// The pose of one character: the current local transform of each bone, its world transform in
// skeleton space (a 2D affine: y up, degrees counter-clockwise, origin between the feet), and
// each slot's attachment and colour. Arrays are sized once from the data; posing allocates nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace Engine {

struct Bone {
    const BoneData* data = nullptr;
    // Local transform relative to the parent (set by the setup pose and by animations).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform in skeleton space, valid after Skeleton::UpdateWorldTransform:
    // world point = (a * lx + b * ly + worldX, c * lx + d * ly + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    Vec2 LocalToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    // Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float WorldRotationX() const;
};

struct Slot {
    const SlotData* data = nullptr;
    int attachmentName = -1;                 // index into data->attachmentNames, -1 = hidden
    const Attachment* attachment = nullptr;  // resolved through the skin; null = nothing drawn
    Color color;

    // The attachment name the slot shows ("" when hidden).
    const std::string& AttachmentName() const;
};

class Skeleton {
public:
    Skeleton() = default;
    // A skeleton in the setup pose with the default skin; world transforms are computed.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData* Data() const { return data.get(); }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return data; }

    std::vector<Bone>& Bones() { return bones; }
    const std::vector<Bone>& Bones() const { return bones; }
    std::vector<Slot>& Slots() { return slots; }  // in draw order: the first is drawn first
    const std::vector<Slot>& Slots() const { return slots; }
    Bone* FindBone(const std::string& name);
    Slot* FindSlot(const std::string& name);

    // Bones and slots back to the setup pose (slots through the current skin).
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // Recomputes every bone's world transform from the local ones, parents first.
    void UpdateWorldTransform();

    // Makes the named skin active; attachments it lacks come from the default skin. Slots keep
    // their attachment names and show the new skin's pictures. False (nothing changes) if unknown.
    bool SetSkin(const std::string& name);
    const Skin* GetSkin() const { return skin; }  // null until a skin is set: the default skin

    // Shows the attachment of that name index on a slot (-1 hides it).
    void SetAttachment(int slot, int nameIndex);
    // By names; an empty attachment name hides the slot. False if the slot or name is unknown.
    bool SetAttachment(const std::string& slotName, const std::string& attachmentName);
    // The attachment for a slot and name index in the active skin, else the default skin, else null.
    const Attachment* ResolveAttachment(int slot, int nameIndex) const;

private:
    std::shared_ptr<const SkeletonData> data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    const Skin* skin = nullptr;
};

}  // namespace Engine
