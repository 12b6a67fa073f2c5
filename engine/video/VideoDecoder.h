#pragma once
// Decodes one video file on a thread of its own: the sound track first, whole, into a WAV file
// (played through the audio system), then the pictures one after another as RGBA frames into a
// small queue that the main thread takes from. Stops and joins when destroyed. The decoding
// itself is in the video module (see VideoCodec.h), loaded by the first decoder or probe; when
// it cannot be loaded the decoder fails with the reason.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

class VideoDecoder {
public:
    enum class State { Opening, Ready, Failed };

    struct Frame {
        std::vector<uint8_t> rgba;
        double seconds = 0;  // presentation time from the start
    };

    // `audioWavPath` empty: the sound track is not decoded.
    VideoDecoder(std::string path, std::string audioWavPath, size_t queueLength = 4);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    State GetState() const { return state.load(); }
    // Valid once Ready.
    int Width() const { return width; }
    int Height() const { return height; }
    double Duration() const { return duration; }
    bool HasAudio() const { return hasAudio; }
    // Set before the state becomes Failed.
    std::string Error() const;

    // The newest queued frame due at `seconds` (older due frames are dropped); false when none
    // is due yet. Main thread.
    bool TakeFrame(double seconds, Frame& out);
    // Every picture was decoded and taken.
    bool Finished() const;
    // Thread seconds spent decoding and converting pictures, and their count (benchmarks).
    double DecodeSeconds() const { return decodeSeconds.load(); }
    int64_t DecodedFrames() const { return decodedFrames.load(); }

private:
    friend void DecodeVideo(VideoDecoder& decoder);

    void Run();
    // The work of the decoding thread and the sound track's part of it; in the video module.
    void Decode();
    bool DecodeAudio(void* format, int stream);
    // Also called inside the module, so defined here.
    void Fail(const std::string& why) {
        {
            std::lock_guard lock(mutex);
            error = why;
        }
        state = State::Failed;
    }

    std::string path;
    std::string audioWavPath;
    size_t queueLength;
    std::atomic<State> state{State::Opening};
    std::atomic<bool> stopping{false};
    std::atomic<bool> ended{false};
    int width = 0;
    int height = 0;
    double duration = 0;
    bool hasAudio = false;
    mutable std::mutex mutex;
    std::condition_variable roomInQueue;
    std::deque<Frame> queue;
    std::string error;
    std::atomic<double> decodeSeconds{0};
    std::atomic<int64_t> decodedFrames{0};
    std::thread worker;
};

}  // namespace Engine
