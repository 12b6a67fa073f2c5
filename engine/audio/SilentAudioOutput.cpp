/*
 * Keeps a clock for each channel instead of making sound: Start resets it with the clip's length,
 * Advance moves it on, and Playing reads the resulting flags. The channel number is the index into
 * voices, which only Start grows; the other calls do nothing for a channel beyond it.
 */
#include "engine/audio/SilentAudioOutput.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

namespace {
// Frame times are sums of floats; a clip of 0.5 s ends after 30 steps of 1/60 s, not 31.
constexpr double kEndSlack = 1e-6;
}  // namespace

SilentAudioOutput::Voice* SilentAudioOutput::Find(int channel) {
    return channel >= 0 && channel < static_cast<int>(voices.size()) ? &voices[static_cast<size_t>(channel)] : nullptr;
}

bool SilentAudioOutput::Start(int channel, const AudioClip& clip, bool loop, float) {
    if (channel < 0) return false;
    if (channel >= static_cast<int>(voices.size())) voices.resize(static_cast<size_t>(channel) + 1);
    Voice& v = voices[static_cast<size_t>(channel)];
    v = Voice{true, false, loop, clip.LengthSeconds(), 0};
    return true;
}

void SilentAudioOutput::Stop(int channel) {
    if (Voice* v = Find(channel)) v->active = false;
}

void SilentAudioOutput::Pause(int channel) {
    if (Voice* v = Find(channel); v && v->active) v->paused = true;
}

void SilentAudioOutput::Resume(int channel) {
    if (Voice* v = Find(channel)) v->paused = false;
}

bool SilentAudioOutput::Playing(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(voices.size())) return false;
    const Voice& v = voices[static_cast<size_t>(channel)];
    // A paused voice counts as not playing but stays active, so Resume continues from the same
    // elapsed time.
    return v.active && !v.paused;
}

void SilentAudioOutput::Advance(double seconds) {
    for (Voice& v : voices) {
        if (!v.active || v.paused) continue;
        v.elapsed += seconds;
        if (v.elapsed + kEndSlack < v.length) continue;
        // Keeps the overshoot so loops stay in time: a 0.5 s clip at 0.6 s goes on from 0.1 s. A
        // clip of zero length ends even when looping, since fmod by zero gives NaN.
        if (v.loop && v.length > 0) v.elapsed = std::fmod(v.elapsed, v.length);
        else v.active = false;
    }
}

}  // namespace Engine
