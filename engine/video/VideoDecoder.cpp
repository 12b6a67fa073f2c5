/*
 * Runs the decoding thread and the taking side of its frame queue. The thread fetches the codec
 * table and hands this object to the module's decode; the main thread takes frames, and a take
 * that frees room wakes the waiting thread. The mutex guards the queue and the error text.
 */
#include "engine/video/VideoDecoder.h"

#include "engine/video/VideoCodec.h"

namespace Engine {

VideoDecoder::VideoDecoder(std::string path, std::string audioWavPath, size_t queueLength)
    : path(std::move(path)), audioWavPath(std::move(audioWavPath)), queueLength(queueLength < 1 ? 1 : queueLength) {
    // Started in the body, when the members that Run uses are already initialised.
    worker = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
    stopping = true;
    roomInQueue.notify_all();
    if (worker.joinable()) worker.join();
}

std::string VideoDecoder::Error() const {
    std::lock_guard lock(mutex);
    return error;
}

bool VideoDecoder::TakeFrame(double seconds, Frame& out) {
    std::lock_guard lock(mutex);
    bool got = false;
    // With frames at 0.00, 0.04 and 0.08 queued and seconds = 0.05, two are popped and out ends as
    // the 0.04 one.
    while (!queue.empty() && queue.front().seconds <= seconds) {
        out = std::move(queue.front());
        queue.pop_front();
        got = true;
    }
    if (got) roomInQueue.notify_all();
    return got;
}

bool VideoDecoder::Finished() const {
    std::lock_guard lock(mutex);
    return ended && queue.empty();
}

void VideoDecoder::Run() {
    std::string why;
    const VideoCodecApi* codec = VideoCodec::Get(why);
    if (!codec) return Fail(why);
    codec->decode(*this);
}

}  // namespace Engine
