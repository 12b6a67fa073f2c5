/*
 * Poses a skeleton at one moment by finding, for each timeline, the keys around that time and
 * blending their values. FindSpan does the search and easing for bones, colours and attachments
 * alike. Bones receive only local values here, so their world transforms stay stale until
 * Skeleton::UpdateWorldTransform runs.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"

namespace Engine {

namespace {

// A key pair around `time` and how far between them it lies (0..1, eased by the first key's curve).
struct KeySpan {
    int from = 0;
    int to = 0;
    float alpha = 0;
};

float Ease(CurveType curve, float t) {
    switch (curve) {
        case CurveType::Stepped: return 0;
        // Half a cosine wave, flat at both ends: t = 0.25 gives -(0.707 - 1) / 2, about 0.146.
        case CurveType::Smooth: return -(std::cos(kPi * t) - 1) / 2;
        case CurveType::Linear: break;
    }
    return t;
}

KeySpan FindSpan(const std::vector<float>& times, const std::vector<CurveType>* curves, float time) {
    // Binary search: the first key later than `time`.
    auto next = std::upper_bound(times.begin(), times.end(), time);
    int to = static_cast<int>(next - times.begin());
    int last = static_cast<int>(times.size()) - 1;
    // Before the first key there is nothing to blend from. Empty times would also land here with
    // an index that does not exist, so callers skip empty timelines first.
    if (to == 0) return {0, 0, 0};
    if (to > last) return {last, last, 0};
    int from = to - 1;
    float span = times[to] - times[from];
    // With keys at 0, 0.5 and 1 and time 0.75, from is 1, to is 2 and t is 0.25 / 0.5 = 0.5.
    float t = span > 0 ? (time - times[from]) / span : 1;
    // Without curves alpha is 0, so the earlier key holds until the next one is reached.
    CurveType curve = curves ? (*curves)[from] : CurveType::Stepped;
    return {from, to, Ease(curve, t)};
}

void ApplyBone(const BoneTimeline& tl, Bone& bone, float time) {
    if (tl.times.empty()) return;
    KeySpan k = FindSpan(tl.times, &tl.curves, time);
    const BoneData& setup = *bone.data;
    if (tl.property == BoneProperty::Rotate) {
        bone.rotation = setup.rotation + Lerp(tl.values[k.from], tl.values[k.to], k.alpha);
        return;
    }
    // Values are stored as x, y pairs, so key 3 sits at indices 6 and 7.
    float vx = Lerp(tl.values[k.from * 2], tl.values[k.to * 2], k.alpha);
    float vy = Lerp(tl.values[k.from * 2 + 1], tl.values[k.to * 2 + 1], k.alpha);
    if (tl.property == BoneProperty::Translate) {
        bone.x = setup.x + vx;
        bone.y = setup.y + vy;
    } else {
        bone.scaleX = setup.scaleX * vx;
        bone.scaleY = setup.scaleY * vy;
    }
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
    auto& bones = skeleton.Bones();
    for (const auto& tl : boneTimelines) ApplyBone(tl, bones[tl.bone], time);
    auto& slots = skeleton.Slots();
    for (const auto& tl : colorTimelines) {
        if (tl.times.empty()) continue;
        KeySpan k = FindSpan(tl.times, &tl.curves, time);
        slots[tl.slot].color = Color::Lerp(tl.colors[k.from], tl.colors[k.to], k.alpha);
    }
    for (const auto& tl : attachmentTimelines) {
        if (tl.times.empty()) continue;
        KeySpan k = FindSpan(tl.times, nullptr, time);
        // Names cannot be blended, so only the earlier key counts. Resolving through the skins is
        // skipped while the name stays the same.
        if (slots[tl.slot].attachmentName != tl.names[k.from]) skeleton.SetAttachment(tl.slot, tl.names[k.from]);
    }
}

}  // namespace Engine
