#pragma once
// One named animation of a skeleton: timelines of keys for bone rotation, translation and scale
// and for slot attachments and colours. Rotation and translation values are offsets added to the
// bone's setup values; scale values are factors of the setup scale.
//
// A key's curve is the interpolation from that key to the next. Before the first key the first
// value holds, after the last key the last value holds.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Skeleton;

enum class CurveType : uint8_t { Linear, Stepped, Smooth };  // Smooth: ease in-out sine

enum class BoneProperty : uint8_t { Rotate, Translate, Scale };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<float> times;   // seconds, ascending
    std::vector<float> values;  // one value per key for Rotate, x and y for Translate and Scale
    std::vector<CurveType> curves;
};

struct ColorTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<Color> colors;
    std::vector<CurveType> curves;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<int> names;  // attachment name index of the slot, -1 = hidden
};

class Animation {
public:
    const std::string& Name() const { return name; }
    // Length in seconds: the file's "duration", or the time of the last key.
    float Duration() const { return duration; }

    // Poses the skeleton at `time` seconds (clamped to the keys): sets every keyed bone value from
    // its setup value and every keyed slot's attachment and colour. Unkeyed values are left alone.
    // Allocates nothing.
    void Apply(Skeleton& skeleton, float time) const;

    const std::vector<BoneTimeline>& BoneTimelines() const { return boneTimelines; }
    const std::vector<ColorTimeline>& ColorTimelines() const { return colorTimelines; }
    const std::vector<AttachmentTimeline>& AttachmentTimelines() const { return attachmentTimelines; }

private:
    friend class SkeletonJson;
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> boneTimelines;
    std::vector<ColorTimeline> colorTimelines;
    std::vector<AttachmentTimeline> attachmentTimelines;
};

}  // namespace Engine
