#pragma once
// What plays on a skeleton: numbered tracks (0, 1, 2 ...), each holding at most one animation.
// Apply poses the skeleton from the setup pose and then each track in increasing order, so a
// later track overrides the values it has keys for and leaves the others to the tracks below.
// A looping animation wraps at its duration; a one-shot one holds its last frame when done.
// Slots are not reset: a slot keeps the attachment and colour its last key gave it until another
// key or Skeleton::SetSlotsToSetupPose changes them.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace Engine {

class Skeleton;

// The animation playing on one track.
struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    float time = 0;         // seconds into the animation (wraps for a looping one)
    bool complete = false;  // played to its end at least once

    const std::string& Name() const { return animation->Name(); }
    float Duration() const { return animation->Duration(); }
};

class AnimationState {
public:
    AnimationState() = default;
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    const SkeletonData* Data() const { return data.get(); }

    // Plays the named animation from its start on that track, replacing whatever played there.
    // False, with one log line, when the name is unknown or the track negative; the track is then
    // left as it was.
    bool SetAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track);
    void ClearTracks();
    // What plays on the track, or null when nothing does. Valid until the track changes.
    const TrackEntry* GetCurrent(int track) const;

    // Advances every track by `deltaSeconds`. Allocates nothing.
    void Update(float deltaSeconds);
    // Sets the skeleton's bones to the setup pose, then applies the tracks in order. The caller
    // then runs Skeleton::UpdateWorldTransform. False (nothing done) when the skeleton shows other
    // data. Allocates nothing.
    bool Apply(Skeleton& skeleton) const;

private:
    std::shared_ptr<const SkeletonData> data;
    std::vector<TrackEntry> tracks;  // an empty entry has no animation
};

}  // namespace Engine
