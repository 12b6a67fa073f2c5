#pragma once
// SDL2_mixer as the audio output: one mixer channel per channel number. Every channel plays a
// feed (AudioFeed) that converts its clip to the mixer's format as it is heard, on the audio
// thread, so clips stay in memory in their own smaller form until the output closes:
// - an Ogg clip longer than StreamSeconds() (the music) as its file, decoded a few kilobytes at a
//   time (OggStream);
// - any other as its decoded samples at their own rate and channels (PcmFeed).
// Pause, volume, stop and loop act on the mixer channel, the same for both. Only one mixer output
// can be open in the process at a time.
//
// With a poster (the world's post queue) a clip is decoded on a worker thread below the main
// thread's priority, so that a frame never waits for a piece of music to decode: a channel
// started on a clip still decoding counts as playing (and takes pauses, volumes and stops) and
// is heard from the clip's start once it is decoded, a few frames later on its first play only.
// A streamed clip's decoder is made on the worker for every play (its set-up takes milliseconds),
// so its channel waits the same way for a frame or two each time. Without a poster, both happen
// on the main thread when the clip is played.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioFeed.h"
#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace Engine {

struct PcmSound;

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
    using Format = AudioFeed::Format;
    // A WAV or Ogg file's samples at their own rate and channels (any thread; the worker's
    // decoder); null with `error` set when it cannot be decoded.
    static std::shared_ptr<PcmSound> DecodePcm(const std::string& file, std::string& error);
    // A WAV or Ogg file as a chunk in `out`'s format, without the mixer (any thread); null with
    // `error` set when it cannot be decoded. Free it with Mix_FreeChunk.
    static Mix_Chunk* DecodeChunk(const std::string& file, const Format& out, std::string& error);

    // Ogg clips longer than this many seconds are streamed when played, not decoded whole. Set it
    // before the clips are first played (a clip keeps the way it was first played).
    static constexpr double kStreamSeconds = 8;
    double StreamSeconds() const { return streamSeconds; }
    void SetStreamSeconds(double seconds) { streamSeconds = seconds; }

    // The SDL audio driver in use ("alsa", "pulseaudio", "dummy", "disk" ...).
    const std::string& Driver() const { return driver; }

    AudioDeviceKind Kind() const override { return AudioDeviceKind::Mixer; }
    bool Start(int channel, const AudioClip& clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool Playing(int channel) const override;
    // Gives back the channels of feeds heard to their end.
    void Advance(double) override;
    bool Decoding() const override;

private:
    // A clip as kept: its samples, or the file of a streamed clip; neither when it failed to
    // decode, or is not decoded yet.
    struct Decoded {
        std::shared_ptr<const PcmSound> pcm;
        std::shared_ptr<const std::string> ogg;
        bool ready = false;
        std::string clipName;  // of the first clip that asked, for the log line
    };
    // What the worker is asked: the clip's first load, or a decoder for one more play of a
    // streamed clip (`ogg` set).
    struct Job {
        std::string file;
        bool mayStream = false;  // long enough to be streamed, if it is an Ogg file
        bool loop = false;
        uint64_t ticket = 0;  // of the channel's wait
        std::shared_ptr<const std::string> ogg;
    };
    struct Result;
    // A channel started on a clip that is still decoding, or on a streamed clip whose decoder is
    // being made.
    struct Waiting {
        std::string file;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        uint64_t ticket = 0;
    };

    MixerAudioOutput(std::string driver, Poster post, Format format);
    static bool OpenOnCurrentDriver(std::string& error);
    // Loads the clip now, on the main thread (no worker).
    void LoadNow(Decoded& decoded, const AudioClip& clip);
    // The job's clip as the mixer hears it: a stream over the Ogg file, or the clip's samples
    // (any thread); neither, with an error, when it can be neither.
    static void Load(const Job& job, const Format& format, Result& result);
    void QueueJob(Job job);
    void DecodeLoop();
    // On the main thread: the worker's result, and the waiting channels it starts.
    void Delivered(Result& result);
    bool Play(int channel, std::unique_ptr<AudioFeed> feed, float volume);
    // Halts the channel and frees its feed.
    void Halt(int channel);
    void EnsureChannel(int channel);
    bool Owns(int channel) const;

    std::string driver;
    Poster post;
    Format format;
    std::unordered_map<std::string, Decoded> clips;  // by file
    std::unordered_map<int, Waiting> waiting;        // by channel
    uint64_t lastTicket = 0;
    double streamSeconds = kStreamSeconds;
    // Every channel plays this silent chunk in a loop; its feed writes over the samples.
    std::vector<uint8_t> carrierSamples;
    Mix_Chunk* carrier = nullptr;
    std::unordered_map<int, std::unique_ptr<AudioFeed>> feeds;  // by channel

    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> toDecode;
    bool stopping = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);  // posted results check it
};

}  // namespace Engine
