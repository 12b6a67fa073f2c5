/*
 * Turns shared, read-only skeleton data into a live pose with one bone and one slot per data
 * entry, in the same order, so an index means the same in both. The setup pose and animations
 * write local transforms and attachment name indices. World matrices and pictures are derived from
 * those, the matrices only when UpdateWorldTransform is called, the pictures as soon as a name or
 * skin is set.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

namespace Engine {

// (a, c) is where the bone's x axis points after all parent transforms, and atan2 gives its angle
// between -180 and 180 degrees.
float Bone::WorldRotationX() const { return std::atan2(c, a) * kRad2Deg; }

const std::string& Slot::AttachmentName() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    if (!data || attachmentName < 0) return none;
    return data->attachmentNames[attachmentName];
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData)) {
    if (!data) return;
    bones.resize(data->Bones().size());
    // These pointers lead into the data's own arrays, which stay alive through the shared pointer
    // held here.
    for (size_t i = 0; i < bones.size(); ++i) bones[i].data = &data->Bones()[i];
    slots.resize(data->Slots().size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i].data = &data->Slots()[i];
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
    for (auto& bone : bones)
        if (bone.data->name == name) return &bone;
    return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) {
    for (auto& slot : slots)
        if (slot.data->name == name) return &slot;
    return nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& bone : bones) {
        const BoneData& setup = *bone.data;
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].color = slots[i].data->color;
        // Goes through SetAttachment so that the picture is resolved along with the name index.
        SetAttachment(static_cast<int>(i), slots[i].data->setupAttachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    // One pass is enough because a parent's index is always lower than its child's, so the parent
    // is already up to date.
    for (auto& bone : bones) {
        float r = bone.rotation * kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        // Rotation times scale: with rotation 90 and scaleX 2, the x axis (la, lc) becomes (0, 2).
        float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
        float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
        if (bone.data->parent < 0) {
            bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
            bone.worldX = bone.x, bone.worldY = bone.y;
            continue;
        }
        const Bone& p = bones[bone.data->parent];
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        // The position is measured in the parent's space. A child at x = 5 under a parent at (10,
        // 0) turned by 90 degrees ends up at (10, 5).
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

bool Skeleton::SetSkin(const std::string& name) {
    const Skin* found = data ? data->FindSkin(name) : nullptr;
    if (!found) return false;
    skin = found;
    // Sets each slot's own name index again, which changes no name but looks the picture up in the
    // new skin. Hidden slots stay hidden.
    for (size_t i = 0; i < slots.size(); ++i) SetAttachment(static_cast<int>(i), slots[i].attachmentName);
    return true;
}

const Attachment* Skeleton::ResolveAttachment(int slot, int nameIndex) const {
    if (!data || nameIndex < 0) return nullptr;
    int id = skin ? skin->Find(slot, nameIndex) : -1;
    if (id < 0) id = data->DefaultSkin().Find(slot, nameIndex);
    return id < 0 ? nullptr : &data->Attachments()[id];
}

void Skeleton::SetAttachment(int slot, int nameIndex) {
    if (slot < 0 || slot >= static_cast<int>(slots.size())) return;
    Slot& s = slots[slot];
    // An index past the slot's list hides the slot, which keeps AttachmentName from reading
    // outside the list.
    if (nameIndex >= static_cast<int>(s.data->attachmentNames.size())) nameIndex = -1;
    s.attachmentName = nameIndex;
    s.attachment = ResolveAttachment(slot, nameIndex);
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
    int slot = data ? data->FindSlot(slotName) : -1;
    if (slot < 0) return false;
    int nameIndex = -1;
    if (!attachmentName.empty()) {
        nameIndex = slots[slot].data->FindAttachmentName(attachmentName);
        // An unknown name leaves the slot as it was; only an empty name passes on -1 and hides it.
        if (nameIndex < 0) return false;
    }
    SetAttachment(slot, nameIndex);
    return true;
}

}  // namespace Engine
