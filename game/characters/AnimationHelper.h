#pragma once
// Plays a named animation on a character's skeleton, tolerating what the authored data may
// lack: no animation state, a negative track or an empty name (a character without that
// animation) play nothing.

#include <string>

namespace Engine {
class AnimationState;
}

class AnimationHelper {
public:
    // Sets `animName` on `track` of `state`, looping or once, replacing what played there;
    // does nothing when state is null, track is negative or animName is empty.
    static void PlayAnimation(Engine::AnimationState* state, const std::string& animName, bool isLoop, int track);
};
