/*
 * Keeps a clock for each track and poses a skeleton from those clocks. SetAnimation stores a bare
 * pointer into the skeleton data, which stays valid because the state shares ownership of that
 * data. Update moves the clocks and Apply only reads them, so a frame runs Update first and Apply
 * after it.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/core/Log.h"

namespace Engine {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> skeletonData) : data(std::move(skeletonData)) {}

bool AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const Animation* animation = data ? data->FindAnimation(name) : nullptr;
    if (!animation || track < 0) {
        Log::Errorf("Skeleton \"{}\" cannot play animation \"{}\" on track {}", data ? data->Name() : "", name, track);
        return false;
    }
    // Growing may leave empty entries below the new track, which the loops skip. It can also move
    // the entries, so pointers from GetCurrent do not survive it.
    if (track >= static_cast<int>(tracks.size())) tracks.resize(track + 1);
    TrackEntry& entry = tracks[track];
    entry.animation = animation;
    entry.loop = loop;
    entry.time = 0;
    // An animation without length has nothing to play, so it counts as complete at once.
    entry.complete = animation->Duration() <= 0;
    return true;
}

void AnimationState::ClearTrack(int track) {
    // The entry is emptied, not erased, so that higher tracks keep their numbers.
    if (track >= 0 && track < static_cast<int>(tracks.size())) tracks[track] = TrackEntry{};
}

void AnimationState::ClearTracks() { tracks.clear(); }

const TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks.size()) || !tracks[track].animation) return nullptr;
    return &tracks[track];
}

void AnimationState::Update(float deltaSeconds) {
    // A negative step counts as zero, so time never runs backwards.
    float dt = std::max(deltaSeconds, 0.0f);
    for (auto& entry : tracks) {
        if (!entry.animation) continue;
        float duration = entry.animation->Duration();
        if (duration <= 0) {
            entry.time = 0;
            entry.complete = true;
            continue;
        }
        entry.time += dt;
        if (entry.time < duration) continue;
        // For a looping entry this stays set through later rounds, until SetAnimation starts the
        // track again.
        entry.complete = true;
        // Kept inside one loop so that time stays precise however long the loop has played.
        entry.time = entry.loop ? std::fmod(entry.time, duration) : duration;
    }
}

bool AnimationState::Apply(Skeleton& skeleton) const {
    // Keyed values are addressed by bone and slot index, which only fit a skeleton built from the
    // very same data object. Two null pointers would compare equal, hence the second test.
    if (skeleton.Data() != data.get() || !data) return false;
    skeleton.SetBonesToSetupPose();
    for (const auto& entry : tracks)
        if (entry.animation) entry.animation->Apply(skeleton, entry.time);
    return true;
}

}  // namespace Engine
