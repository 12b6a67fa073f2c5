#pragma once
// Plays a video file on a UI object: pictures through the VideoImage on the same object, sound
// through an AudioSource on the same object (the audio system), both on unscaled time, so a
// paused game (time scale 0) does not stop the video. Decoding runs on a thread of its own.
//
// SetUrl(path); Prepare() (asynchronous: IsPrepared() or HasError() later, an error after
// prepareTimeout seconds of real time); Play(); Pause(); Stop(). Works without a display.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace Engine {

class AudioSource;
class VideoDecoder;
class VideoImage;

class VideoPlayer : public Component {
public:
    ~VideoPlayer() override;

    void SetUrl(const std::string& path) { url = path; }
    const std::string& Url() const { return url; }
    void Prepare();
    // Starts or resumes playing; before the video is prepared it starts once it is.
    void Play();
    void Pause();
    // Back to the unprepared state; the decoder thread ends.
    void Stop();

    bool IsPrepared() const { return prepared; }
    bool IsPlaying() const { return playing; }
    bool IsPreparing() const { return preparing; }
    bool HasError() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    // Played to its last picture.
    bool IsFinished() const { return finished; }
    // Picture size in pixels; 0 until prepared.
    int Width() const { return width; }
    int Height() const { return height; }
    // Seconds played.
    double Time() const { return time; }
    // Sound volume 0..1 (0: silent).
    void SetAudioVolume(float volume);
    float AudioVolume() const { return audioVolume; }

    float prepareTimeout = 10;

    // Decoder thread time per picture so far (benchmarks).
    double DecodeSecondsPerFrame() const;

    static void Reflect(TypeBuilder<VideoPlayer>& b);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void ShowFrame(bool force);
    AudioSource* Audio();
    VideoImage* Image();
    void RemoveWav();

    std::string url;
    std::unique_ptr<VideoDecoder> decoder;
    std::string wavPath;
    bool preparing = false;
    bool prepared = false;
    bool playing = false;
    bool playWhenPrepared = false;
    bool finished = false;
    bool audioStarted = false;
    std::string error;
    int width = 0;
    int height = 0;
    double time = 0;
    double prepareElapsed = 0;
    float audioVolume = 1;
};

}  // namespace Engine
