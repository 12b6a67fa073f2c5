/*
 * Drives one video from the main thread: Prepare starts a decoder, Update polls it until it is
 * ready, failed or too slow, and from then on advances a clock that picks the frame to show. That
 * clock sums unscaled frame time and is not read from the sound. Stop is the shared way back to
 * the empty state, used by Prepare and after a failure, and it also removes the temporary sound
 * file.
 */
#include "engine/video/VideoPlayer.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoImage.h"

namespace Engine {

ENGINE_REGISTER_TYPE(VideoPlayer)

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& b) {
    b.Field("url", &VideoPlayer::url).Field("prepareTimeout", &VideoPlayer::prepareTimeout);
}

namespace {
// The process id keeps two running games apart, and the atomic counter keeps the players within
// one game apart.
std::string NewWavPath() {
    static std::atomic<uint64_t> counter{0};
    auto dir = std::filesystem::temp_directory_path() / "pomko_video_sound";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / ("sound_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".wav")).string();
}
}  // namespace

VideoPlayer::~VideoPlayer() {
    // The decoder goes first: its destructor joins the thread that may still be writing the sound
    // file, so the file cannot appear again after RemoveWav.
    decoder.reset();
    RemoveWav();
}

void VideoPlayer::RemoveWav() {
    if (wavPath.empty()) return;
    std::error_code ec;
    std::filesystem::remove(wavPath, ec);
    wavPath.clear();
}

AudioSource* VideoPlayer::Audio() {
    AudioSource* a = GetGameObject()->GetComponent<AudioSource>();
    return a ? a : GetGameObject()->AddComponent<AudioSource>();
}

VideoImage* VideoPlayer::Image() { return GetGameObject()->GetComponent<VideoImage>(); }

void VideoPlayer::Prepare() {
    Stop();
    if (url.empty()) {
        error = "no video file set";
        return;
    }
    wavPath = NewWavPath();
    decoder = std::make_unique<VideoDecoder>(url, wavPath);
    preparing = true;
    prepareElapsed = 0;
}

void VideoPlayer::Play() {
    if (!prepared) {
        playWhenPrepared = true;
        return;
    }
    if (finished) return;
    playing = true;
    AudioSource* a = Audio();
    // A video without sound has no clip and just runs its pictures. Play is for the first start of
    // the sound; after a pause UnPause goes on from the same place.
    if (a->GetClip()) {
        if (audioStarted) a->UnPause();
        else {
            a->SetVolume(audioVolume);
            a->Play();
            audioStarted = true;
        }
    }
}

void VideoPlayer::Pause() {
    // Cancels a Play that is still waiting for preparation, so an object disabled meanwhile does
    // not start by itself.
    playWhenPrepared = false;
    if (!playing) return;
    playing = false;
    if (AudioSource* a = GetGameObject()->GetComponent<AudioSource>(); a && audioStarted) a->Pause();
}

void VideoPlayer::Stop() {
    if (AudioSource* a = GetGameObject()->GetComponent<AudioSource>()) {
        // The source lets go of the clip before the file it came from is removed.
        a->Stop();
        a->SetClip(nullptr);
    }
    decoder.reset();
    RemoveWav();
    preparing = prepared = playing = playWhenPrepared = finished = audioStarted = false;
    error.clear();
    width = height = 0;
    time = 0;
    if (VideoImage* img = Image()) img->Frame().Clear();
}

void VideoPlayer::SetAudioVolume(float volume) {
    audioVolume = volume < 0 ? 0 : volume > 1 ? 1 : volume;
    if (AudioSource* a = GetGameObject()->GetComponent<AudioSource>()) a->SetVolume(audioVolume);
}

double VideoPlayer::DecodeSecondsPerFrame() const {
    if (!decoder || decoder->DecodedFrames() == 0) return 0;
    return decoder->DecodeSeconds() / static_cast<double>(decoder->DecodedFrames());
}

void VideoPlayer::ShowFrame(bool force) {
    VideoDecoder::Frame frame;
    // When forced, the time asked for is 0, which puts the opening picture on screen before the
    // clock runs.
    if (!decoder || !decoder->TakeFrame(force ? 0.0 : time, frame)) return;
    if (VideoImage* img = Image()) img->Frame().SetPixels(std::move(frame.rgba), width, height);
}

void VideoPlayer::Update() {
    if (!decoder) return;
    float dt = GetWorld().GetTime().unscaledDeltaTime;
    if (preparing) {
        prepareElapsed += dt;
        VideoDecoder::State s = decoder->GetState();
        if (s == VideoDecoder::State::Failed ||
            (s == VideoDecoder::State::Opening && prepareElapsed > prepareTimeout)) {
            error = s == VideoDecoder::State::Failed ? decoder->Error() : "preparing timed out";
            Log::Errorf("Video \"{}\" cannot play: {}", std::filesystem::path(url).filename().string(), error);
            // Stop clears the error, so the text is kept aside and put back; HasError then stays
            // true while the rest is reset.
            std::string keep = error;
            Stop();
            error = keep;
            return;
        }
        if (s != VideoDecoder::State::Ready) return;
        preparing = false;
        prepared = true;
        width = decoder->Width();
        height = decoder->Height();
        // The decoder handles the whole sound track before its first picture, so by Ready it no
        // longer writes to this path.
        if (decoder->HasAudio()) Audio()->SetClip(AudioClip::FromFile("video sound", wavPath));
        ShowFrame(true);
        if (playWhenPrepared) {
            playWhenPrepared = false;
            Play();
        }
        return;
    }
    if (!playing) return;
    time += dt;
    ShowFrame(false);
    // Needs an empty queue as well as the end of decoding, so the last picture has been taken by
    // now.
    if (decoder->Finished()) {
        playing = false;
        finished = true;
    }
}

void VideoPlayer::OnDisable() { Pause(); }

}  // namespace Engine
