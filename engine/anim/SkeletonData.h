#pragma once
// A character's skeleton file (assets/skeletons/<Name>.json), parsed once and shared by every
// skeleton that shows it: bones with their setup transforms, slots in draw order, skins of
// attachments and the animations. Immutable after loading. The "skeletons" kind can be read
// ahead (Resources::Preload): each file is parsed on a worker under its own name.
//
// Units are skeleton units (1 unit = 1 canvas unit), x to the right, y up, angles in degrees
// counter-clockwise. The skeleton origin (0, 0) is between the feet on the ground.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

namespace Engine {

class Resources;

struct BoneData {
    std::string name;
    int parent = -1;     // index of the parent bone (always lower than this bone's), -1 for a root
    float x = 0, y = 0;  // setup position in the parent's space
    float rotation = 0;  // setup rotation, degrees counter-clockwise
    float scaleX = 1, scaleY = 1;
};

// A picture placed in its bone's space: centred at (x, y), turned by rotation (degrees),
// drawn at width x height (0 = the sprite's native size on that axis).
struct Attachment {
    int id = 0;  // index in SkeletonData::Attachments(), unique in the file
    std::string name;
    std::string sprite;  // sprite resource name, e.g. "characters/pomko_head"
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int setupAttachment = -1;  // index into attachmentNames, -1 = hidden
    Color color;               // multiplies the picture
    // Every attachment name a skin or a key gives this slot; keys refer to them by index.
    std::vector<std::string> attachmentNames;

    // Index of an attachment name of this slot, -1 when the slot never uses it.
    int FindAttachmentName(const std::string& attachmentName) const;
};

// The attachments of one skin, found by slot and attachment name index.
class Skin {
public:
    const std::string& Name() const { return name; }
    // The attachment id, or -1 when this skin has none for that slot and name.
    int Find(int slot, int nameIndex) const {
        if (slot < 0 || nameIndex < 0 || slot >= static_cast<int>(lookup.size())) return -1;
        const auto& names = lookup[slot];
        return nameIndex < static_cast<int>(names.size()) ? names[nameIndex] : -1;
    }

private:
    friend class SkeletonJson;
    std::string name;
    std::vector<std::vector<int>> lookup;  // slot -> attachment name index -> attachment id or -1
};

class SkeletonData {
public:
    // The skeleton of that name from the "skeletons" resources of the current world, cached for
    // the world's life. Null, with one log line, when the file is missing or bad.
    static std::shared_ptr<SkeletonData> Load(const std::string& name);
    static std::shared_ptr<SkeletonData> Load(Resources& resources, const std::string& name);

    const std::string& Name() const { return name; }
    // Bounding box of the setup pose, for layout (canvas units).
    Vec2 Size() const { return size; }

    const std::vector<BoneData>& Bones() const { return bones; }
    const std::vector<SlotData>& Slots() const { return slots; }
    const std::vector<Attachment>& Attachments() const { return attachments; }
    const std::vector<Skin>& Skins() const { return skins; }  // the first is "default"
    const std::vector<Animation>& Animations() const { return animations; }

    int FindBone(const std::string& boneName) const;  // index or -1
    int FindSlot(const std::string& slotName) const;  // index or -1
    const Skin* FindSkin(const std::string& skinName) const;
    const Skin& DefaultSkin() const { return skins.front(); }
    // The animation of that name, or null. The pointer lives as long as this data.
    const Animation* FindAnimation(const std::string& animationName) const;

private:
    friend class SkeletonJson;
    std::string name;
    Vec2 size;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Attachment> attachments;
    std::vector<Skin> skins;
    std::vector<Animation> animations;
};

// A skeleton field in data is written as the skeleton's name ("Pomko").
template <>
struct FieldTraits<std::shared_ptr<SkeletonData>> {
    static const char* TypeName() { return "skeleton"; }
    static nlohmann::json ToJson(const std::shared_ptr<SkeletonData>& d, const SaveContext&) {
        return d ? nlohmann::json(d->Name()) : nlohmann::json(nullptr);
    }
    static void FromJson(std::shared_ptr<SkeletonData>& d, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(std::shared_ptr<SkeletonData>& d, const std::shared_ptr<SkeletonData>& s, const CloneMap&) {
        d = s;
    }
};

}  // namespace Engine
