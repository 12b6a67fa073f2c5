/*
 * Turns a parsed JSON tree into skeleton data, reading bones, slots, skins and animations in that
 * order because the later stages look up names stored by the earlier ones. References by name
 * become indices on the way. Attachment names are gathered per slot in all stages after the bones,
 * so the skin tables, whose size depends on them, are built at the very end. A broken rule goes
 * through Fail and travels up as false; a missing required key or a wrong JSON type throws, and
 * Read turns that into the same kind of error.
 */
#include "engine/anim/SkeletonJson.h"

#include <algorithm>

namespace Engine {

namespace {

using nlohmann::json;

// The fallback covers only an absent key. A value that is present but not a number, null included,
// throws and ends the whole read.
float Number(const json& j, const char* key, float fallback) { return j.value(key, fallback); }

// A key without a curve is linear. On false, out has not been set, so the caller must not use it.
bool ParseCurve(const json& key, CurveType& out) {
    auto it = key.find("curve");
    if (it == key.end()) {
        out = CurveType::Linear;
        return true;
    }
    if (!it->is_string()) return false;
    const std::string& s = it->get_ref<const std::string&>();
    if (s == "linear") out = CurveType::Linear;
    else if (s == "stepped") out = CurveType::Stepped;
    else if (s == "smooth") out = CurveType::Smooth;
    else return false;
    return true;
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::Read(const json& root, const std::string& name, std::string& error) {
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    // The reader fills data through a reference and is dropped at the end. After a failure the
    // half-filled data goes with it, and the caller sees only null and the message.
    SkeletonJson reader(*data);
    bool ok = false;
    try {
        ok = reader.ReadAll(root);
    } catch (const json::exception& e) {
        reader.error = std::string("bad value: ") + e.what();
    }
    if (!ok) {
        error = reader.error;
        return nullptr;
    }
    // This has to wait for the animations, since an attachment timeline may still add names to a
    // slot and so widen the tables.
    reader.BuildSkinLookups();
    return data;
}

bool SkeletonJson::ReadAll(const json& root) {
    if (!root.is_object()) return Fail("the file is not a JSON object");
    if (auto s = root.find("size"); s != root.end()) {
        if (!s->is_array() || s->size() != 2) return Fail("\"size\" is not [width, height]");
        data.size = {(*s)[0].get<float>(), (*s)[1].get<float>()};
    }
    // The order is fixed by the short-circuit, and the first failure stops the rest so that its
    // message stands. A missing section reads as empty, which ReadBones refuses but the slots and
    // skins accept.
    if (!ReadBones(root.value("bones", json::array())) || !ReadSlots(root.value("slots", json::array())) ||
        !ReadSkins(root.value("skins", json::object())))
        return false;
    json anims = root.value("animations", json::object());
    if (!anims.is_object()) return Fail("\"animations\" is not an object");
    // The library keeps object keys sorted, so animations are stored in order of name, not in the
    // order they are written.
    for (auto it = anims.begin(); it != anims.end(); ++it) {
        data.animations.emplace_back();
        if (!ReadAnimation(it.key(), it.value(), data.animations.back())) return false;
    }
    return true;
}

// Returns false in every case, so a caller can store the message and leave in one statement.
bool SkeletonJson::Fail(std::string message) {
    error = std::move(message);
    return false;
}

bool SkeletonJson::ReadBones(const json& list) {
    if (!list.is_array() || list.empty()) return Fail("there are no bones");
    for (const auto& j : list) {
        BoneData bone;
        bone.name = j.at("name").get<std::string>();
        if (data.FindBone(bone.name) >= 0) return Fail("bone \"" + bone.name + "\" is declared twice");
        if (auto p = j.find("parent"); p != j.end() && !p->is_null()) {
            // The bone itself is not in the list yet, so it cannot be its own parent, and a
            // parent's index is always lower than its child's. This also rules out cycles.
            bone.parent = data.FindBone(p->get<std::string>());
            if (bone.parent < 0) return Fail("bone \"" + bone.name + "\" has a parent that is not declared before it");
        }
        bone.x = Number(j, "x", 0);
        bone.y = Number(j, "y", 0);
        bone.rotation = Number(j, "rotation", 0);
        bone.scaleX = Number(j, "scaleX", 1);
        bone.scaleY = Number(j, "scaleY", 1);
        data.bones.push_back(std::move(bone));
    }
    return true;
}

bool SkeletonJson::ReadColor(const json& value, const std::string& where, Color& out) {
    if (!value.is_string() || !Color::Parse(value.get<std::string>(), out))
        return Fail(where + " has a colour that is not #RRGGBBAA");
    return true;
}

// Gives the position of a name in the slot's list, adding the name when it is new: with "open" and
// "shut" stored, "shut" gives 1 and a new "half" gives 2. Names are only appended, so indices
// handed out earlier stay valid.
int SkeletonJson::AttachmentNameIndex(int slot, const std::string& attachmentName) {
    SlotData& s = data.slots[slot];
    int index = s.FindAttachmentName(attachmentName);
    if (index >= 0) return index;
    s.attachmentNames.push_back(attachmentName);
    return static_cast<int>(s.attachmentNames.size()) - 1;
}

bool SkeletonJson::ReadSlots(const json& list) {
    if (!list.is_array()) return Fail("\"slots\" is not a list");
    for (const auto& j : list) {
        SlotData slot;
        slot.name = j.at("name").get<std::string>();
        if (data.FindSlot(slot.name) >= 0) return Fail("slot \"" + slot.name + "\" is declared twice");
        slot.bone = data.FindBone(j.at("bone").get<std::string>());
        if (slot.bone < 0) return Fail("slot \"" + slot.name + "\" names an unknown bone");
        if (auto c = j.find("color"); c != j.end() && !ReadColor(*c, "slot \"" + slot.name + "\"", slot.color))
            return false;
        // The slot must be in the list before its attachment is resolved, because
        // AttachmentNameIndex writes to data.slots by index. The name need not occur in a skin; it
        // then keeps -1 in the lookups.
        data.slots.push_back(std::move(slot));
        if (auto a = j.find("attachment"); a != j.end() && !a->is_null())
            data.slots.back().setupAttachment =
                AttachmentNameIndex(static_cast<int>(data.slots.size()) - 1, a->get<std::string>());
    }
    return true;
}

bool SkeletonJson::ReadSkins(const json& map) {
    if (!map.is_object()) return Fail("\"skins\" is not an object");
    // Skin 0 is the default one even when the map has none. It is read ahead of the loop because
    // the sorted keys would put a skin called "armour" before it.
    data.skins.emplace_back();
    data.skins.front().name = "default";
    if (auto d = map.find("default"); d != map.end() && !ReadSkin("default", *d, 0)) return false;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key() == "default") continue;
        data.skins.emplace_back();
        data.skins.back().name = it.key();
        if (!ReadSkin(it.key(), it.value(), static_cast<int>(data.skins.size()) - 1)) return false;
    }
    return true;
}

bool SkeletonJson::ReadSkin(const std::string& skinName, const json& slotsJson, int skinIndex) {
    if (!slotsJson.is_object()) return Fail("skin \"" + skinName + "\" is not an object");
    for (auto s = slotsJson.begin(); s != slotsJson.end(); ++s) {
        int slot = data.FindSlot(s.key());
        if (slot < 0) return Fail("skin \"" + skinName + "\" names an unknown slot \"" + s.key() + "\"");
        if (!s.value().is_object()) return Fail("skin \"" + skinName + "\" slot \"" + s.key() + "\" is not an object");
        for (auto a = s.value().begin(); a != s.value().end(); ++a) {
            const json& j = a.value();
            Attachment att;
            // The id is the attachment's index in data.attachments, counted across all skins and
            // slots, so the same name in two skins gets two ids.
            att.id = static_cast<int>(data.attachments.size());
            att.name = a.key();
            att.sprite = j.at("sprite").get<std::string>();
            att.x = Number(j, "x", 0);
            att.y = Number(j, "y", 0);
            att.rotation = Number(j, "rotation", 0);
            // A width or height of 0 makes SkeletonGraphic use the sprite's native size for that
            // side.
            att.width = Number(j, "width", 0);
            att.height = Number(j, "height", 0);
            // Recorded for later, as the slot's list of names may still grow. It must come before
            // the move below, which empties att.name.
            entries.push_back({skinIndex, slot, AttachmentNameIndex(slot, att.name), att.id});
            data.attachments.push_back(std::move(att));
        }
    }
    return true;
}

// Gives each skin a table from slot and name index to attachment id, filled with -1 where the skin
// has nothing. An entry {1, 0, 2, 7} then puts 7 into data.skins[1].lookup[0][2].
void SkeletonJson::BuildSkinLookups() {
    for (auto& skin : data.skins) {
        skin.lookup.resize(data.slots.size());
        for (size_t i = 0; i < data.slots.size(); ++i) skin.lookup[i].assign(data.slots[i].attachmentNames.size(), -1);
    }
    for (const Entry& e : entries) data.skins[e.skin].lookup[e.slot][e.nameIndex] = e.id;
}

bool SkeletonJson::ReadKeys(const json& keys, const std::string& where, std::vector<float>& times,
                            std::vector<CurveType>* curves) {
    if (!keys.is_array()) return Fail(where + " is not a list of keys");
    for (const auto& key : keys) {
        float t = Number(key, "time", 0);
        // Equal times are allowed and only a step back is refused: 0, 0.5, 0.5 passes, while 0.5,
        // 0.2 fails. A key without a time counts as 0, so it fails after any later key.
        if (!times.empty() && t < times.back()) return Fail(where + " has keys out of time order");
        times.push_back(t);
        // Attachment timelines pass null here, so a curve written in their keys is not looked at.
        if (!curves) continue;
        CurveType curve;
        if (!ParseCurve(key, curve)) return Fail(where + " has an unknown curve");
        curves->push_back(curve);
    }
    return true;
}

bool SkeletonJson::ReadAnimation(const std::string& animName, const json& json, Animation& anim) {
    anim.name = animName;
    if (!json.is_object()) return Fail("animation \"" + animName + "\" is not an object");
    if (auto b = json.find("bones"); b != json.end() && !ReadBoneTimelines(*b, anim)) return false;
    if (auto s = json.find("slots"); s != json.end() && !ReadSlotTimelines(*s, anim)) return false;
    // Keys are in time order, so the last one of each timeline is enough. An empty key list is
    // accepted and leaves a timeline without times, hence the checks before back().
    float last = 0;
    for (const auto& tl : anim.boneTimelines)
        if (!tl.times.empty()) last = std::max(last, tl.times.back());
    for (const auto& tl : anim.colorTimelines)
        if (!tl.times.empty()) last = std::max(last, tl.times.back());
    for (const auto& tl : anim.attachmentTimelines)
        if (!tl.times.empty()) last = std::max(last, tl.times.back());
    // Timelines ending at 0.8 and 1.2 give 1.2 unless the file states a duration, which wins even
    // when it is shorter than the last key.
    anim.duration = Number(json, "duration", last);
    if (anim.duration < 0) return Fail("animation \"" + animName + "\" has a negative duration");
    return true;
}

bool SkeletonJson::ReadBoneTimelines(const json& bonesJson, Animation& anim) {
    if (!bonesJson.is_object()) return Fail("animation \"" + anim.name + "\" bones is not an object");
    static const std::pair<const char*, BoneProperty> properties[] = {
        {"rotate", BoneProperty::Rotate}, {"translate", BoneProperty::Translate}, {"scale", BoneProperty::Scale}};
    for (auto b = bonesJson.begin(); b != bonesJson.end(); ++b) {
        std::string where = "animation \"" + anim.name + "\" bone \"" + b.key() + "\"";
        int bone = data.FindBone(b.key());
        if (bone < 0) return Fail(where + " is unknown");
        for (auto [key, property] : properties) {
            auto keys = b.value().find(key);
            if (keys == b.value().end()) continue;
            BoneTimeline tl;
            tl.bone = bone;
            tl.property = property;
            if (!ReadKeys(*keys, where + " " + key, tl.times, &tl.curves)) return false;
            // Values lie flat beside the times: one per key for rotation, two for the others, so
            // key i has its x at 2 * i. A side left out is neutral: scale keys with only x = 2,
            // then only y = 3, store 2, 1, 1, 3.
            float fallback = property == BoneProperty::Scale ? 1.0f : 0.0f;
            for (const auto& k : *keys) {
                if (property == BoneProperty::Rotate) {
                    tl.values.push_back(Number(k, "value", 0));
                } else {
                    tl.values.push_back(Number(k, "x", fallback));
                    tl.values.push_back(Number(k, "y", fallback));
                }
            }
            anim.boneTimelines.push_back(std::move(tl));
        }
    }
    return true;
}

bool SkeletonJson::ReadSlotTimelines(const json& slotsJson, Animation& anim) {
    if (!slotsJson.is_object()) return Fail("animation \"" + anim.name + "\" slots is not an object");
    for (auto s = slotsJson.begin(); s != slotsJson.end(); ++s) {
        std::string where = "animation \"" + anim.name + "\" slot \"" + s.key() + "\"";
        int slot = data.FindSlot(s.key());
        if (slot < 0) return Fail(where + " is unknown");
        if (auto keys = s.value().find("attachment"); keys != s.value().end()) {
            AttachmentTimeline tl;
            tl.slot = slot;
            if (!ReadKeys(*keys, where + " attachment", tl.times, nullptr)) return false;
            for (const auto& k : *keys) {
                // A null or absent name is stored as -1, meaning no attachment name from that key
                // on. A name first met here joins the slot's list.
                auto n = k.find("name");
                tl.names.push_back(n == k.end() || n->is_null() ? -1
                                                                : AttachmentNameIndex(slot, n->get<std::string>()));
            }
            anim.attachmentTimelines.push_back(std::move(tl));
        }
        if (auto keys = s.value().find("color"); keys != s.value().end()) {
            ColorTimeline tl;
            tl.slot = slot;
            if (!ReadKeys(*keys, where + " color", tl.times, &tl.curves)) return false;
            for (const auto& k : *keys) {
                tl.colors.emplace_back();
                // A key without a colour becomes opaque white, sent through the same parser as a
                // written one.
                if (!ReadColor(k.value("color", json("#ffffffff")), where, tl.colors.back())) return false;
            }
            anim.colorTimelines.push_back(std::move(tl));
        }
    }
    return true;
}

}  // namespace Engine
