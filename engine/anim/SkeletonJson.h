#pragma once
// Reads our skeleton file format (see the character art notes) into SkeletonData. References
// between parts (a bone's parent, a slot's bone, a skin's slot, a timeline's bone or slot) must
// name parts declared earlier in the file; a file that breaks this is refused as a whole.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/anim/SkeletonData.h"

namespace Engine {

class SkeletonJson {
public:
    // The skeleton in `root`, named `name`; null with `error` set to what is wrong.
    static std::shared_ptr<SkeletonData> Read(const nlohmann::json& root, const std::string& name, std::string& error);

private:
    explicit SkeletonJson(SkeletonData& data) : data(data) {}
    bool ReadAll(const nlohmann::json& root);
    bool ReadBones(const nlohmann::json& list);
    bool ReadSlots(const nlohmann::json& list);
    bool ReadSkins(const nlohmann::json& map);
    bool ReadSkin(const std::string& skinName, const nlohmann::json& slotsJson, int skinIndex);
    bool ReadAnimation(const std::string& animName, const nlohmann::json& json, Animation& anim);
    bool ReadBoneTimelines(const nlohmann::json& bonesJson, Animation& anim);
    bool ReadSlotTimelines(const nlohmann::json& slotsJson, Animation& anim);
    bool ReadKeys(const nlohmann::json& keys, const std::string& where, std::vector<float>& times,
                  std::vector<CurveType>* curves);
    bool ReadColor(const nlohmann::json& value, const std::string& where, Color& out);
    int AttachmentNameIndex(int slot, const std::string& attachmentName);
    void BuildSkinLookups();
    bool Fail(std::string message);

    SkeletonData& data;
    std::string error;
    // While reading skins: (skin index, slot, name index, attachment id) before the lookups exist.
    struct Entry {
        int skin, slot, nameIndex, id;
    };
    std::vector<Entry> entries;
};

}  // namespace Engine
