#include "engine/audio/MixerAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>
#include <vector>

#ifdef __linux__
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggStream.h"
#include "engine/audio/PcmFeed.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {
bool mixerOpen = false;

#ifdef __linux__
// Below the main thread, as the picture workers: the frames keep their time.
constexpr int kDecoderNice = 5;
#endif

bool ReadOgg(const std::string& file, PcmSound& pcm, std::string& error) {
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    pcm.format.channels = info ? info->channels : 0;
    pcm.format.rate = info ? static_cast<int>(info->rate) : 0;
    // Kept as long as the clip: no room to spare.
    if (ogg_int64_t frames = ov_pcm_total(&vorbis, -1); frames > 0 && pcm.format.channels > 0)
        pcm.bytes.reserve(static_cast<size_t>(frames) * static_cast<size_t>(pcm.format.channels) * 2);
    char buffer[16384];
    int section = 0;
    for (;;) {
        long got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &section);  // 16-bit little-endian, signed
        if (got == OV_HOLE) continue;  // a gap in the stream: what follows still plays
        if (got <= 0) {
            if (got < 0) error = "the Vorbis stream is damaged";
            break;
        }
        pcm.bytes.insert(pcm.bytes.end(), buffer, buffer + got);
    }
    ov_clear(&vorbis);
    return error.empty();
}

bool ReadWav(const std::string& file, PcmSound& pcm, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    pcm.bytes.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    pcm.format = {spec.freq, spec.format, spec.channels};
    return true;
}

}  // namespace

// SDL_mixer's own loader holds the audio device while it decodes an Ogg file, which stops the
// main thread's next mixer call for as long: the worker reads the samples itself.
std::shared_ptr<PcmSound> MixerAudioOutput::DecodePcm(const std::string& file, std::string& error) {
    char magic[4] = {};
    std::ifstream(file, std::ios::binary).read(magic, sizeof magic);
    auto pcm = std::make_shared<PcmSound>();
    bool read = false;
    if (std::memcmp(magic, "OggS", 4) == 0) read = ReadOgg(file, *pcm, error);
    else if (std::memcmp(magic, "RIFF", 4) == 0) read = ReadWav(file, *pcm, error);
    else error = "neither a WAV nor an Ogg file";
    if (!read) return nullptr;
    if (pcm->format.channels <= 0 || pcm->format.rate <= 0) {
        error = "no conversion to the mixer's format";
        return nullptr;
    }
    return pcm;
}

Mix_Chunk* MixerAudioOutput::DecodeChunk(const std::string& file, const Format& out, std::string& error) {
    std::shared_ptr<PcmSound> sound = DecodePcm(file, error);
    if (!sound) return nullptr;
    const PcmSound& pcm = *sound;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, pcm.format.format, static_cast<Uint8>(pcm.format.channels), pcm.format.rate, out.format,
                          static_cast<Uint8>(out.channels), out.rate) < 0) {
        error = "no conversion to the mixer's format";
        return nullptr;
    }
    int frame = SDL_AUDIO_BITSIZE(pcm.format.format) / 8 * pcm.format.channels;
    cvt.len = static_cast<int>(pcm.bytes.size() / static_cast<size_t>(frame) * static_cast<size_t>(frame));
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult) + 1));
    if (!cvt.buf) {
        error = "out of memory";
        return nullptr;
    }
    if (cvt.len > 0) SDL_memcpy(cvt.buf, pcm.bytes.data(), static_cast<size_t>(cvt.len));
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        SDL_free(cvt.buf);
        return nullptr;
    }
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(cvt.buf);
        error = "out of memory";
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    chunk->abuf = cvt.buf;
    chunk->alen = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

namespace {

// Long enough that a buffer of the mixer's is mostly fed in one piece.
constexpr size_t kCarrierBytes = 16384;

// The channel's effect: the feed's samples in place of the carrier's silence, before the mixer
// applies the channel's volume. Runs on the audio thread, with the device locked.
void FeedChannel(int, void* samples, int length, void* feed) {
    static_cast<AudioFeed*>(feed)->Fill(static_cast<uint8_t*>(samples), static_cast<size_t>(length));
}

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

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::Open(std::string& why, Poster post) {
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
    Format format;
    Mix_QuerySpec(&format.rate, &format.format, &format.channels);
    return std::unique_ptr<MixerAudioOutput>(new MixerAudioOutput(name ? name : "unknown", std::move(post), format));
}

MixerAudioOutput::MixerAudioOutput(std::string driverName, Poster poster, Format mixerFormat)
    : driver(std::move(driverName)), post(std::move(poster)), format(mixerFormat), carrierSamples(kCarrierBytes) {
    carrier = Mix_QuickLoad_RAW(carrierSamples.data(), static_cast<Uint32>(carrierSamples.size()));
}

MixerAudioOutput::~MixerAudioOutput() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    Mix_HaltChannel(-1);
    feeds.clear();                        // halted: no effect runs any more
    if (carrier) Mix_FreeChunk(carrier);  // the struct only: the samples are ours
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

// A worker's result on its way to the main thread; what never gets there (the output or the
// world went first) is freed with it.
struct MixerAudioOutput::Result {
    std::string file;
    uint64_t ticket = 0;
    std::shared_ptr<const PcmSound> pcm;
    std::shared_ptr<const std::string> ogg;
    std::unique_ptr<OggStream> stream;
    std::string error;
};

void MixerAudioOutput::Load(const Job& job, const Format& out, Result& result) {
    if (job.mayStream) {
        std::shared_ptr<const std::string> bytes = job.ogg;
        if (!bytes) {
            auto read = std::make_shared<std::string>();
            if (Resources::ReadWholeFile(job.file, *read)) bytes = std::move(read);
        }
        if (bytes && bytes->compare(0, 4, "OggS") == 0) {
            result.stream = OggStream::Open(bytes, out, job.loop, result.error);
            if (result.stream) result.ogg = std::move(bytes);
            return;
        }
    }
    result.pcm = DecodePcm(job.file, result.error);
}

void MixerAudioOutput::LoadNow(Decoded& decoded, const AudioClip& clip) {
    decoded.ready = true;
    Result result;
    Load({clip.File(), clip.LengthSeconds() > streamSeconds, false, 0, nullptr}, format, result);
    decoded.pcm = std::move(result.pcm);
    decoded.ogg = std::move(result.ogg);
    if (!decoded.pcm && !decoded.ogg) Log::Errorf("Audio clip \"{}\" cannot be decoded: {}", clip.Name(), result.error);
}

void MixerAudioOutput::QueueJob(Job job) {
    {
        std::lock_guard lock(mutex);
        toDecode.push_back(std::move(job));
    }
    wake.notify_one();
    if (!worker.joinable()) worker = std::thread([this] { DecodeLoop(); });
}

void MixerAudioOutput::DecodeLoop() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kDecoderNice);
#endif
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !toDecode.empty(); });
        if (stopping) return;
        Job job = std::move(toDecode.front());
        toDecode.pop_front();
        lock.unlock();
        auto result = std::make_shared<Result>();
        result->file = job.file;
        result->ticket = job.ticket;
        Load(job, format, *result);
        post([this, alive = std::weak_ptr(alive), result] {
            if (alive.lock()) Delivered(*result);
        });
        lock.lock();
    }
}

void MixerAudioOutput::Delivered(Result& result) {
    Decoded& decoded = clips[result.file];
    bool first = !decoded.ready;
    if (first) {
        decoded.pcm = std::move(result.pcm);
        decoded.ogg = std::move(result.ogg);
        decoded.ready = true;
        if (!decoded.pcm && !decoded.ogg)
            Log::Errorf("Audio clip \"{}\" cannot be decoded: {}", decoded.clipName, result.error);
    }
    for (auto it = waiting.begin(); it != waiting.end();) {
        auto& [channel, start] = *it;
        if (start.file != result.file) {
            ++it;
            continue;
        }
        bool started = false;
        if (decoded.pcm) {
            started = Play(channel, PcmFeed::Open(decoded.pcm, format, start.loop), start.volume);
        } else if (decoded.ogg && start.ticket == result.ticket) {
            started = Play(channel, std::move(result.stream), start.volume);
        } else if (decoded.ogg && first) {
            // Started while the file was first read: a decoder of its own.
            QueueJob({start.file, true, start.loop, start.ticket, decoded.ogg});
            ++it;
            continue;
        } else if (decoded.ogg) {
            ++it;  // its decoder is on the way
            continue;
        }
        if (started && start.paused) Mix_Pause(channel);
        it = waiting.erase(it);
    }
}

void MixerAudioOutput::EnsureChannel(int channel) {
    if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel + 1);
}

bool MixerAudioOutput::Play(int channel, std::unique_ptr<AudioFeed> feed, float volume) {
    if (!feed || !carrier) return false;
    EnsureChannel(channel);
    // Halted first, so that starting the carrier keeps the effect registered before it: the
    // channel's first buffer is already the feed's.
    Halt(channel);
    Mix_Volume(channel, MixVolume(volume));
    if (!Mix_RegisterEffect(channel, &FeedChannel, nullptr, feed.get())) return false;
    if (Mix_PlayChannel(channel, carrier, -1) != channel) {
        Mix_UnregisterAllEffects(channel);
        return false;
    }
    feeds[channel] = std::move(feed);
    return true;
}

void MixerAudioOutput::Halt(int channel) {
    // Under the device's lock: once it returns the effect is gone and no longer runs.
    if (Owns(channel)) Mix_HaltChannel(channel);
    feeds.erase(channel);
}

void MixerAudioOutput::Advance(double) {
    for (auto it = feeds.begin(); it != feeds.end();) {
        if (!it->second->Ended()) {
            ++it;
            continue;
        }
        Mix_HaltChannel(it->first);
        it = feeds.erase(it);
    }
}

bool MixerAudioOutput::Owns(int channel) const { return channel >= 0 && channel < Mix_AllocateChannels(-1); }

bool MixerAudioOutput::Start(int channel, const AudioClip& clip, bool loop, float volume) {
    if (channel < 0) return false;
    waiting.erase(channel);
    // What played there stops now, whenever the new clip is heard.
    Halt(channel);
    auto [it, added] = clips.try_emplace(clip.File());
    Decoded& decoded = it->second;
    if (added) decoded.clipName = clip.Name();
    if (added && !post) LoadNow(decoded, clip);
    if (decoded.ready && decoded.pcm) return Play(channel, PcmFeed::Open(decoded.pcm, format, loop), volume);
    if (decoded.ready && !decoded.ogg) return false;
    if (!post) {
        std::string error;
        return Play(channel, OggStream::Open(decoded.ogg, format, loop, error), volume);
    }
    uint64_t ticket = ++lastTicket;
    waiting[channel] = {clip.File(), loop, volume, false, ticket};
    if (added || decoded.ready)
        QueueJob({clip.File(), clip.LengthSeconds() > streamSeconds, loop, ticket, decoded.ogg});
    return true;
}

void MixerAudioOutput::Stop(int channel) {
    waiting.erase(channel);
    Halt(channel);
}

void MixerAudioOutput::Pause(int channel) {
    if (auto it = waiting.find(channel); it != waiting.end()) it->second.paused = true;
    else if (Owns(channel)) Mix_Pause(channel);
}

void MixerAudioOutput::Resume(int channel) {
    if (auto it = waiting.find(channel); it != waiting.end()) it->second.paused = false;
    else if (Owns(channel)) Mix_Resume(channel);
}

void MixerAudioOutput::SetVolume(int channel, float volume) {
    if (auto it = waiting.find(channel); it != waiting.end()) it->second.volume = volume;
    else if (Owns(channel)) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudioOutput::Decoding() const {
    if (!waiting.empty()) return true;
    for (const auto& [file, decoded] : clips)
        if (!decoded.ready) return true;
    return false;
}

bool MixerAudioOutput::Playing(int channel) const {
    if (auto it = waiting.find(channel); it != waiting.end()) return !it->second.paused;
    if (auto it = feeds.find(channel); it != feeds.end() && it->second->Ended()) return false;
    return Owns(channel) && Mix_Playing(channel) && !Mix_Paused(channel);
}

}  // namespace Engine
