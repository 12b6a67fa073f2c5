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
#include "engine/core/Log.h"

namespace Engine {

namespace {
bool mixerOpen = false;

#ifdef __linux__
// Below the main thread, as the picture workers: the frames keep their time.
constexpr int kDecoderNice = 5;
#endif

// A decoded chunk on its way to the main thread; freed if it never gets there (the output or the
// world went first).
struct ChunkInTransit {
    Mix_Chunk* chunk = nullptr;
    ~ChunkInTransit() {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_Chunk* Take() { return std::exchange(chunk, nullptr); }
};

// Samples as read from a file, before they are converted to the mixer's format.
struct Pcm {
    std::vector<Uint8> bytes;
    SDL_AudioFormat format = AUDIO_S16LSB;
    int channels = 0;
    int rate = 0;
};

bool ReadOgg(const std::string& file, Pcm& pcm, std::string& error) {
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0) {
        error = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vorbis, -1);
    pcm.channels = info ? info->channels : 0;
    pcm.rate = info ? static_cast<int>(info->rate) : 0;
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

bool ReadWav(const std::string& file, Pcm& pcm, std::string& error) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    pcm.bytes.assign(buffer, buffer + length);
    SDL_FreeWAV(buffer);
    pcm.format = spec.format;
    pcm.channels = spec.channels;
    pcm.rate = spec.freq;
    return true;
}

}  // namespace

// SDL_mixer's own loader holds the audio device while it decodes an Ogg file, which stops the
// main thread's next mixer call for as long: the worker reads the samples itself and converts them
// with SDL alone.
Mix_Chunk* MixerAudioOutput::DecodeChunk(const std::string& file, const Format& out, std::string& error) {
    char magic[4] = {};
    std::ifstream(file, std::ios::binary).read(magic, sizeof magic);
    Pcm pcm;
    bool read = false;
    if (std::memcmp(magic, "OggS", 4) == 0) read = ReadOgg(file, pcm, error);
    else if (std::memcmp(magic, "RIFF", 4) == 0) read = ReadWav(file, pcm, error);
    else error = "neither a WAV nor an Ogg file";
    if (!read) return nullptr;
    SDL_AudioCVT cvt;
    if (pcm.channels <= 0 || pcm.rate <= 0 ||
        SDL_BuildAudioCVT(&cvt, pcm.format, static_cast<Uint8>(pcm.channels), pcm.rate, out.format,
                          static_cast<Uint8>(out.channels), out.rate) < 0) {
        error = "no conversion to the mixer's format";
        return nullptr;
    }
    int frame = SDL_AUDIO_BITSIZE(pcm.format) / 8 * pcm.channels;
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

MixerAudioOutput::~MixerAudioOutput() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
    Mix_HaltChannel(-1);
    for (auto& [file, decoded] : chunks)
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

MixerAudioOutput::Decoded& MixerAudioOutput::Chunk(const AudioClip& clip) {
    auto [it, added] = chunks.try_emplace(clip.File());
    Decoded& decoded = it->second;
    if (!added) return decoded;
    decoded.clipName = clip.Name();
    if (post) {
        DecodeOnWorker(clip.File());
        return decoded;
    }
    decoded.chunk = Mix_LoadWAV(clip.File().c_str());
    decoded.ready = true;
    if (!decoded.chunk) Log::Errorf("Audio clip \"{}\" cannot be decoded: {}", clip.Name(), Mix_GetError());
    return decoded;
}

void MixerAudioOutput::DecodeOnWorker(const std::string& file) {
    {
        std::lock_guard lock(mutex);
        toDecode.push_back(file);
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
        std::string file = std::move(toDecode.front());
        toDecode.pop_front();
        lock.unlock();
        auto decoded = std::make_shared<ChunkInTransit>();
        std::string error;
        decoded->chunk = DecodeChunk(file, format, error);
        post([this, alive = std::weak_ptr(alive), file, decoded, error] {
            if (alive.lock()) Delivered(file, decoded->Take(), error);
        });
        lock.lock();
    }
}

void MixerAudioOutput::Delivered(const std::string& file, Mix_Chunk* chunk, const std::string& error) {
    Decoded& decoded = chunks[file];
    decoded.chunk = chunk;
    decoded.ready = true;
    if (!chunk) Log::Errorf("Audio clip \"{}\" cannot be decoded: {}", decoded.clipName, error);
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->second.file != file) {
            ++it;
            continue;
        }
        auto [channel, start] = *it;
        it = waiting.erase(it);
        if (chunk && Play(channel, chunk, start.loop, start.volume) && start.paused) Mix_Pause(channel);
    }
}

bool MixerAudioOutput::Play(int channel, Mix_Chunk* chunk, bool loop, float volume) {
    if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel + 1);
    Mix_Volume(channel, MixVolume(volume));
    return Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

bool MixerAudioOutput::Owns(int channel) const { return channel >= 0 && channel < Mix_AllocateChannels(-1); }

bool MixerAudioOutput::Start(int channel, const AudioClip& clip, bool loop, float volume) {
    if (channel < 0) return false;
    waiting.erase(channel);
    Decoded& decoded = Chunk(clip);
    if (decoded.ready) return decoded.chunk && Play(channel, decoded.chunk, loop, volume);
    // What played there stops now, as it would for a decoded clip.
    if (Owns(channel)) Mix_HaltChannel(channel);
    waiting[channel] = {clip.File(), loop, volume, false};
    return true;
}

void MixerAudioOutput::Stop(int channel) {
    waiting.erase(channel);
    if (Owns(channel)) Mix_HaltChannel(channel);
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
    for (const auto& [file, decoded] : chunks)
        if (!decoded.ready) return true;
    return false;
}

bool MixerAudioOutput::Playing(int channel) const {
    if (auto it = waiting.find(channel); it != waiting.end()) return !it->second.paused;
    return Owns(channel) && Mix_Playing(channel) && !Mix_Paused(channel);
}

}  // namespace Engine
