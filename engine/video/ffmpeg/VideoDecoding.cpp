/*
 * Does the decoding thread's work with FFmpeg. The sound track is read first, converted to 16-bit
 * stereo and written as a WAV file; then the same container is rewound, and its pictures are
 * converted to RGBA and pushed into the decoder's bounded queue. The first queued picture turns
 * Opening into Ready. The stopping flag is looked at in the read loops and in the wait for room,
 * so that the destructor can join the thread.
 */
#include "engine/video/ffmpeg/VideoModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace Engine {
namespace {

constexpr int kAudioRate = 44100;

// Appends the low bytes of v, least significant first, whatever the machine's own order: 44100
// (0xAC44) in 2 bytes becomes 44 AC.
void PutLe(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string WavHeader(uint32_t dataBytes) {
    std::string h = "RIFF";
    // RIFF counts what follows its first 8 bytes: the other 36 of this 44-byte header plus the
    // samples.
    PutLe(h, 36 + dataBytes, 4);
    h += "WAVEfmt ";
    PutLe(h, 16, 4);
    PutLe(h, 1, 2);  // PCM
    PutLe(h, 2, 2);  // stereo
    PutLe(h, kAudioRate, 4);
    // Bytes per second: 44100 sample pairs of 4 bytes make 176400. The next two fields are the
    // size of a pair and the bits per sample.
    PutLe(h, kAudioRate * 4, 4);
    PutLe(h, 4, 2);
    PutLe(h, 16, 2);
    h += "data";
    PutLe(h, dataBytes, 4);
    return h;
}

// Owns the FFmpeg objects of one Decode, so each early return there frees them. The free functions
// accept null, which covers what was not created yet.
struct Av {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    ~Av() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

}  // namespace

// Collects the converted track in memory and writes it out at the end. It uses up packets of the
// container it shares with the caller, pictures included, so the caller has to seek back
// afterwards.
bool VideoDecoder::DecodeAudio(void* formatPtr, int stream) {
    auto* format = static_cast<AVFormatContext*>(formatPtr);
    AVCodecParameters* par = format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder) return false;
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, par);
    if (avcodec_open2(codec, decoder, nullptr) < 0) {
        avcodec_free_context(&codec);
        return false;
    }
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kAudioRate, &codec->ch_layout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        avcodec_free_context(&codec);
        return false;
    }
    std::string pcm;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may give no frame or several, so this takes frames until the codec has none
    // ready.
    auto drain = [&] {
        while (avcodec_receive_frame(codec, frame) == 0) {
            // An upper bound per channel that includes samples the resampler still holds; n below
            // is the real count. Each stereo pair takes 4 bytes.
            int outSamples = swr_get_out_samples(swr, frame->nb_samples);
            std::vector<uint8_t> buf(static_cast<size_t>(outSamples) * 4 + 64);
            uint8_t* outPtr = buf.data();
            int n = swr_convert(swr, &outPtr, outSamples, const_cast<const uint8_t**>(frame->extended_data),
                                frame->nb_samples);
            if (n > 0) pcm.append(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(n) * 4);
        }
    };
    while (!stopping && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0) drain();
        av_packet_unref(packet);
        // Sound longer than ten minutes is not an ad: stop there.
        if (pcm.size() > static_cast<size_t>(kAudioRate) * 4 * 600) break;
    }
    // A null packet switches the codec to draining, so the frames it was holding back come out
    // too.
    avcodec_send_packet(codec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    avcodec_free_context(&codec);
    if (pcm.empty()) return false;
    // Written under a temporary name and renamed once complete, so a half-written file does not
    // show up as audioWavPath.
    std::string temp = audioWavPath + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    // The ten-minute limit stops pcm at about 106 MB (44100 * 4 * 600), well within the header's
    // 32-bit size.
    std::string header = WavHeader(static_cast<uint32_t>(pcm.size()));
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
              std::fwrite(pcm.data(), 1, pcm.size(), f) == pcm.size();
    // The file is closed even after a failed write, and the result of closing counts, since
    // buffered bytes may fail only then.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, audioWavPath, ec);
    if (!ok || ec) std::filesystem::remove(temp, ec);
    return ok && !ec;
}

void VideoDecoder::Decode() {
    Av av;
    if (avformat_open_input(&av.format, path.c_str(), nullptr, nullptr) < 0) return Fail("video does not open");
    if (avformat_find_stream_info(av.format, nullptr) < 0) return Fail("video has no stream information");
    int videoStream = av_find_best_stream(av.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoStream < 0) return Fail("no video stream");
    int audioStream = av_find_best_stream(av.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioStream >= 0 && !audioWavPath.empty()) {
        hasAudio = DecodeAudio(av.format, audioStream);
        // Reading the sound moved the container forward; without going back, the pictures passed
        // on the way would be lost.
        av_seek_frame(av.format, -1, 0, AVSEEK_FLAG_BACKWARD);
    }
    AVStream* vs = av.format->streams[videoStream];
    const AVCodec* decoder = avcodec_find_decoder(vs->codecpar->codec_id);
    if (!decoder) return Fail("no decoder for the video");
    av.codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(av.codec, vs->codecpar);
    av.codec->thread_count = 2;
    if (avcodec_open2(av.codec, decoder, nullptr) < 0) return Fail("video decoder does not open");
    // FFmpeg gives the duration in microseconds, so 12500000 becomes 12.5; an unknown one becomes
    // 0.
    duration = av.format->duration > 0 ? static_cast<double>(av.format->duration) / AV_TIME_BASE : 0;
    double timeBase = av_q2d(vs->time_base);
    int64_t startPts = vs->start_time != AV_NOPTS_VALUE ? vs->start_time : 0;

    // Converts the current frame and queues it, blocking while the queue is full. False ends the
    // whole decode (no converter, or stopping); a frame without a size is skipped and gives true.
    auto emit = [&]() -> bool {
        auto begin = std::chrono::steady_clock::now();
        AVFrame* f = av.frame;
        if (f->width <= 0 || f->height <= 0) return true;
        // Reused while size and format stay the same and rebuilt if they change in mid-stream.
        // Source and target sizes are equal, so only the pixel format is converted.
        av.sws = sws_getCachedContext(av.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                      f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!av.sws) return false;
        Frame out;
        out.rgba.resize(static_cast<size_t>(f->width) * static_cast<size_t>(f->height) * 4);
        uint8_t* dst[1] = {out.rgba.data()};
        int dstStride[1] = {f->width * 4};
        sws_scale(av.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
        int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : 0;
        // Counted from the stream's own start: with a time base of 1/90000, a start of 9000 and a
        // pts of 99000 give 1.0.
        out.seconds = static_cast<double>(pts - startPts) * timeBase;
        // Added before the wait below, so time spent on a full queue does not count as decoding.
        decodeSeconds =
            decodeSeconds.load() + std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++decodedFrames;
        // The size is set before Ready is stored and not touched after it, so a thread that has
        // seen Ready can read it without the lock.
        if (state == State::Opening) {
            width = f->width;
            height = f->height;
        }
        std::unique_lock lock(mutex);
        // The wait releases the mutex, which lets TakeFrame make room. At most queueLength frames
        // are queued while one more waits here.
        roomInQueue.wait(lock, [&] { return stopping || queue.size() < queueLength; });
        if (stopping) return false;
        queue.push_back(std::move(out));
        lock.unlock();
        // Comes after the push, so whoever sees Ready finds a picture already queued.
        if (state == State::Opening) state = State::Ready;
        return true;
    };
    auto receive = [&]() -> bool {
        while (true) {
            auto begin = std::chrono::steady_clock::now();
            int rc = avcodec_receive_frame(av.codec, av.frame);
            decodeSeconds =
                decodeSeconds.load() + std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            // Any code but 0 means no frame for now, so an undecodable packet does not end the
            // video; the next one is read.
            if (rc != 0) return true;
            if (!emit()) return false;
        }
    };
    while (!stopping) {
        int rc = av_read_frame(av.format, av.packet);
        if (rc < 0) break;
        if (av.packet->stream_index == videoStream) {
            auto begin = std::chrono::steady_clock::now();
            avcodec_send_packet(av.codec, av.packet);
            decodeSeconds =
                decodeSeconds.load() + std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        av_packet_unref(av.packet);
        if (!receive()) return;
    }
    avcodec_send_packet(av.codec, nullptr);
    receive();
    if (state == State::Opening) return Fail("no picture decodes");
    // Set after the last push; frames still queued keep Finished false until they are taken.
    ended = true;
}

void DecodeVideo(VideoDecoder& decoder) { decoder.Decode(); }

}  // namespace Engine
