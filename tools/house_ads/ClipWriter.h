/*
 * Encodes picture and sound side by side in one pass. Each painted frame is converted to YUV and
 * sent to the video encoder, then the jingle is generated up to the same moment, which keeps the
 * two streams close together in the file. Both encoders empty through one shared drain step into
 * the muxer. The order is fixed: open the encoders, write the header, send frames, flush both
 * encoders, write the trailer.
 */
#pragma once
// Writes a short H.264/AAC MP4 from RGBA frames that a callback paints, with a little jingle of
// sine tones as its sound. Used by make_media (the house ad videos) and the video benchmark.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ClipWriter {

using Painter = std::function<void(int frame, std::vector<uint8_t>& rgba)>;

// The painter gets the same tightly packed buffer, width * 4 bytes a row, for every frame. It
// still holds the previous picture, so the painter must cover it. Width and height should be even,
// as libx264 refuses odd sizes in 4:2:0.
inline bool Write(const std::string& path, int width, int height, int fps, int frames, const Painter& paint,
                  bool withSound = true) {
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", path.c_str()) < 0) return false;
    const AVCodec* vcodec = avcodec_find_encoder_by_name("libx264");
    if (!vcodec) vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* vs = avformat_new_stream(fmt, nullptr);
    AVCodecContext* v = avcodec_alloc_context3(vcodec);
    v->width = width;
    v->height = height;
    // One tick is one frame, which is why the frame index can serve as the timestamp below.
    v->time_base = {1, fps};
    v->framerate = {fps, 1};
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->gop_size = fps * 2;
    // MP4 keeps the codec headers in the file header instead of the packets. The encoder has to
    // know this before it is opened.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(v->priv_data, "preset", "medium", 0);
    av_opt_set(v->priv_data, "crf", "30", 0);
    if (avcodec_open2(v, vcodec, nullptr) < 0) return false;
    // Copied only after opening, when the encoder has filled in its headers.
    avcodec_parameters_from_context(vs->codecpar, v);
    vs->time_base = v->time_base;

    AVCodecContext* a = nullptr;
    AVStream* as = nullptr;
    if (withSound) {
        const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        as = avformat_new_stream(fmt, nullptr);
        a = avcodec_alloc_context3(acodec);
        a->sample_rate = 44100;
        a->sample_fmt = AV_SAMPLE_FMT_FLTP;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&a->ch_layout, &stereo);
        a->bit_rate = 64000;
        a->time_base = {1, 44100};
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(a, acodec, nullptr) < 0) return false;
        avcodec_parameters_from_context(as->codecpar, a);
        as->time_base = a->time_base;
    }
    if (avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(fmt, nullptr) < 0) return false;

    AVPacket* pkt = av_packet_alloc();
    auto drain = [&](AVCodecContext* c, AVStream* s) {
        // Stops both when the encoder wants more input and when a flush has reached its end.
        while (avcodec_receive_packet(c, pkt) == 0) {
            // Writing the header may change a stream's time base, so the encoder's timestamps are
            // converted for each packet.
            av_packet_rescale_ts(pkt, c->time_base, s->time_base);
            pkt->stream_index = s->index;
            // Takes over the packet's data and leaves it blank, so the one packet can be used
            // again.
            av_interleaved_write_frame(fmt, pkt);
        }
    };
    SwsContext* sws = sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                     nullptr, nullptr, nullptr);
    AVFrame* vf = av_frame_alloc();
    vf->format = AV_PIX_FMT_YUV420P;
    vf->width = width;
    vf->height = height;
    av_frame_get_buffer(vf, 0);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);

    AVFrame* af = nullptr;
    int64_t samples = 0;
    // 144 frames at 24 fps give 264600 samples, or 6 s.
    const int64_t totalSamples = static_cast<int64_t>(frames) * 44100 / fps;
    if (a) {
        af = av_frame_alloc();
        af->format = AV_SAMPLE_FMT_FLTP;
        af->nb_samples = a->frame_size;
        af->sample_rate = 44100;
        av_channel_layout_copy(&af->ch_layout, &a->ch_layout);
        av_frame_get_buffer(af, 0);
    }
    // A jingle: C E G C' E' G' ... one note every quarter second, softly enveloped.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5, 783.99, 659.25};
    auto pushAudioUpTo = [&](int64_t until) {
        // Sends whole encoder frames only; a shorter rest waits for the next call, and what
        // remains at the end of the clip is left out. Without sound the loop never runs.
        while (a && samples + a->frame_size <= until) {
            // The encoder may still hold the last buffer; this gives the frame a fresh one in that
            // case.
            av_frame_make_writable(af);
            auto* l = reinterpret_cast<float*>(af->data[0]);
            auto* r = reinterpret_cast<float*>(af->data[1]);
            for (int i = 0; i < a->frame_size; ++i) {
                int64_t n = samples + i;
                double t = static_cast<double>(n) / 44100.0;
                // At t = 0.3 s, 0.3 * 4 is cut to 1, so the second note sounds. After 1.5 s the
                // six notes start over.
                int note = static_cast<int>(t * 4) % 6;
                double local = std::fmod(t, 0.25);
                // Falls from 0.25 at the start of a note to about 0.02 at its end, which softens
                // the step to the next.
                double env = std::exp(-local * 10.0) * 0.25;
                float value = static_cast<float>(std::sin(2 * M_PI * notes[note] * t) * env);
                l[i] = value;
                r[i] = value;
            }
            af->pts = samples;
            samples += a->frame_size;
            avcodec_send_frame(a, af);
            drain(a, as);
        }
    };
    for (int i = 0; i < frames; ++i) {
        paint(i, rgba);
        av_frame_make_writable(vf);
        const uint8_t* src[1] = {rgba.data()};
        int srcStride[1] = {width * 4};
        sws_scale(sws, src, srcStride, 0, height, vf->data, vf->linesize);
        vf->pts = i;
        avcodec_send_frame(v, vf);
        drain(v, vs);
        pushAudioUpTo(static_cast<int64_t>(i + 1) * 44100 / fps);
    }
    pushAudioUpTo(totalSamples);
    // A null frame tells the encoder that no more input comes, so the drain gets the frames it was
    // still holding back.
    avcodec_send_frame(v, nullptr);
    drain(v, vs);
    if (a) {
        avcodec_send_frame(a, nullptr);
        drain(a, as);
    }
    av_write_trailer(fmt);
    sws_freeContext(sws);
    av_frame_free(&vf);
    // The free calls for the sound accept null, so a silent clip needs no branch here.
    av_frame_free(&af);
    av_packet_free(&pkt);
    avcodec_free_context(&v);
    avcodec_free_context(&a);
    avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    return true;
}

}  // namespace ClipWriter
