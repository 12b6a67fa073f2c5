/*
 * Checks a video by decoding its first picture, whose size goes into the result with the
 * container's duration. Each step that fails writes its reason and breaks out of a loop that runs
 * once, so every path after opening ends in the same cleanup. The work is done on the caller's
 * thread with a container and codec of its own.
 */
#include "engine/video/ffmpeg/VideoModule.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace Engine {

namespace {
std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}
}  // namespace

VideoFileInfo ProbeVideo(const std::string& path) {
    // A broken download is reported by us, once; FFmpeg's own lines would only repeat it.
    static const bool quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)quiet;
    VideoFileInfo info;
    AVFormatContext* fmt = nullptr;
    int rc = avformat_open_input(&fmt, path.c_str(), nullptr, nullptr);
    // On failure avformat_open_input frees the context itself, so there is nothing to clean up
    // before returning.
    if (rc < 0) {
        info.error = "cannot open: " + AvError(rc);
        return info;
    }
    AVCodecContext* codec = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    do {
        if ((rc = avformat_find_stream_info(fmt, nullptr)) < 0) {
            info.error = "no stream information: " + AvError(rc);
            break;
        }
        int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) {
            info.error = "no video stream";
            break;
        }
        info.hasAudio = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
        AVCodecParameters* par = fmt->streams[stream]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
        if (!decoder) {
            info.error = "no decoder for the video";
            break;
        }
        codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, par);
        if ((rc = avcodec_open2(codec, decoder, nullptr)) < 0) {
            info.error = "decoder does not open: " + AvError(rc);
            break;
        }
        bool got = false;
        // A bounded look for the first picture: a broken file must not keep us here.
        for (int packets = 0; packets < 500 && !got; ++packets) {
            // Packets of other streams count towards the 500 as well, so a long run of sound
            // packets also comes to an end.
            rc = av_read_frame(fmt, packet);
            if (rc < 0) {
                // At the end of the file or on a read error, the null packet makes the codec give
                // up frames it holds back. A very short clip may yield its picture only this way;
                // one last receive follows before the loop ends.
                avcodec_send_packet(codec, nullptr);
            } else if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            } else {
                avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
            }
            if (avcodec_receive_frame(codec, frame) == 0) got = true;
            if (rc < 0) break;
        }
        if (!got) {
            info.error = "no picture decodes";
            break;
        }
        // The size comes from the decoded picture, not from what the container states about the
        // stream.
        info.width = frame->width;
        info.height = frame->height;
        info.durationSeconds = fmt->duration > 0 ? static_cast<double>(fmt->duration) / AV_TIME_BASE : 0;
        info.ok = info.width > 0 && info.height > 0;
        if (!info.ok) info.error = "picture has no size";
    } while (false);
    // These accept null, so a break before the codec was created can end here too.
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&fmt);
    return info;
}

}  // namespace Engine
