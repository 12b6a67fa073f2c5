#include "engine/audio/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#ifdef __linux__
#include <dlfcn.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
bool mixerOpen = false;

int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

#ifdef __linux__
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// ALSA writes its own lines to standard error when there is no sound card; the one log line of
// the audio system says it all. SDL loads the same library, so its handler is ours.
void QuietAlsa() {
#ifdef __linux__
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&IgnoreAlsaMessage);
#endif
}
}  // namespace

bool MixerAudioOutput::OpenOnCurrentDriver(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::Open(std::string& why) {
    if (mixerOpen) {
        why = "the mixer is already in use";
        return nullptr;
    }
    QuietAlsa();
    std::string firstError;
    bool opened = OpenOnCurrentDriver(firstError);
    if (!opened) {
        // No device (the usual case on build machines): SDL's dummy driver consumes the sound in
        // real time, so the mixer still reports playing channels as it would with speakers.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        opened = OpenOnCurrentDriver(dummyError);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            why = "default driver: " + firstError + "; dummy driver: " + dummyError;
            return nullptr;
        }
        why = firstError;
    }
    mixerOpen = true;
    Mix_Init(MIX_INIT_OGG);
    const char* name = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<MixerAudioOutput>(new MixerAudioOutput(name ? name : "unknown"));
}

MixerAudioOutput::~MixerAudioOutput() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

Mix_Chunk* MixerAudioOutput::Chunk(const AudioClip& clip) {
    auto it = chunks.find(clip.File());
    if (it != chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.File().c_str());
    if (!chunk) Log::Errorf("Audio clip \"{}\" cannot be decoded: {}", clip.Name(), Mix_GetError());
    chunks.emplace(clip.File(), chunk);
    return chunk;
}

bool MixerAudioOutput::Owns(int channel) const { return channel >= 0 && channel < Mix_AllocateChannels(-1); }

bool MixerAudioOutput::Start(int channel, const AudioClip& clip, bool loop, float volume) {
    if (channel < 0) return false;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return false;
    if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel + 1);
    Mix_Volume(channel, MixVolume(volume));
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void MixerAudioOutput::Stop(int channel) {
    if (Owns(channel)) Mix_HaltChannel(channel);
}

void MixerAudioOutput::Pause(int channel) {
    if (Owns(channel)) Mix_Pause(channel);
}

void MixerAudioOutput::Resume(int channel) {
    if (Owns(channel)) Mix_Resume(channel);
}

void MixerAudioOutput::SetVolume(int channel, float volume) {
    if (Owns(channel)) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudioOutput::Playing(int channel) const {
    return Owns(channel) && Mix_Playing(channel) && !Mix_Paused(channel);
}

}  // namespace Engine
