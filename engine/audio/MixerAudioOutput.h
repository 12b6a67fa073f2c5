#pragma once
// SDL2_mixer as the audio output: one mixer channel per channel number, clips decoded into
// chunks on first play and kept until the output closes. Only one mixer output can be open in
// the process at a time.
//
// With a poster (the world's post queue) a clip is decoded on a worker thread below the main
// thread's priority, so that a frame never waits for a piece of music to decode: a channel
// started on a clip still decoding counts as playing (and takes pauses, volumes and stops) and
// is heard from the clip's start once it is decoded, a few frames later on its first play only.
// Without one, a clip is decoded on the main thread when first played.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace Engine {

class MixerAudioOutput : public AudioOutput {
public:
    // Opens the mixer on the audio driver SDL picks (SDL_AUDIODRIVER or the platform's), then on
    // SDL's "dummy" driver. `why` tells why the first driver was passed over (empty when it
    // opened); null, with both reasons in `why`, when neither opens.
    // `post` runs a call on the main thread at the start of a frame, from any thread (World::Post).
    using Poster = std::function<void(std::function<void()>)>;
    static std::unique_ptr<MixerAudioOutput> Open(std::string& why, Poster post = {});
    ~MixerAudioOutput() override;

    // The mixer's samples (SDL_AudioFormat), read once when it opens.
    struct Format {
        int rate = 44100;
        uint16_t format = 0x8010;  // AUDIO_S16LSB
        int channels = 2;
    };
    // A WAV or Ogg file as a chunk in `out`'s format, without the mixer (any thread; the worker's
    // decoder); null with `error` set when it cannot be decoded. Free it with Mix_FreeChunk.
    static Mix_Chunk* DecodeChunk(const std::string& file, const Format& out, std::string& error);

    // The SDL audio driver in use ("alsa", "pulseaudio", "dummy", "disk" ...).
    const std::string& Driver() const { return driver; }

    AudioDeviceKind Kind() const override { return AudioDeviceKind::Mixer; }
    bool Start(int channel, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool Playing(int channel) const override;
    void Advance(double) override {}
    bool Decoding() const override;

private:
    struct Decoded {
        Mix_Chunk* chunk = nullptr;  // null when it failed to decode, or is not decoded yet
        bool ready = false;
        std::string clipName;  // of the first clip that asked, for the log line
    };
    // A channel started on a clip that is still decoding.
    struct Waiting {
        std::string file;
        bool loop = false;
        float volume = 1;
        bool paused = false;
    };

    MixerAudioOutput(std::string driver, Poster post, Format format)
        : driver(std::move(driver)), post(std::move(post)), format(format) {}
    static bool OpenOnCurrentDriver(std::string& error);
    // The decoded clip, decoded now when there is no worker; null while it is decoding.
    Decoded& Chunk(const AudioClip& clip);
    void DecodeOnWorker(const std::string& file);
    void DecodeLoop();
    // On the main thread: the worker's chunk (null with `error` when it failed), and the waiting
    // channels started.
    void Delivered(const std::string& file, Mix_Chunk* chunk, const std::string& error);
    bool Play(int channel, Mix_Chunk* chunk, bool loop, float volume);
    bool Owns(int channel) const;

    std::string driver;
    Poster post;
    Format format;
    std::unordered_map<std::string, Decoded> chunks;  // by file
    std::unordered_map<int, Waiting> waiting;         // by channel

    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> toDecode;  // files
    bool stopping = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // posted results check it
};

}  // namespace Engine
