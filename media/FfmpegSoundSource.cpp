/*
 * Decodes one audio stream through FFmpeg and hands it out as interleaved 16-bit samples at a
 * fixed rate, in one or two channels. The constructor settles the output format and decodes a
 * first block, so a sound that yields nothing fails on opening. Read copies from buffer_ and calls
 * Refill once that is used up; Refill moves packets from the demuxer to the decoder and frames
 * from the decoder through the converter. State carries the FFmpeg objects and the end-of-stream
 * flags between calls.
 */
#include "FfmpegSoundSource.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libswresample/swresample.h>
}

#include "FfmpegInput.h"
#include "MediaError.h"
#include "MediaLimits.h"

namespace trovex {

namespace {

struct SwrDeleter {
    void operator()(SwrContext* c) const { swr_free(&c); }
};

bool PlausibleRate(int rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }

}  // namespace

struct FfmpegSoundSource::State {
    std::unique_ptr<FfmpegInput> input;
    int stream = -1;
    CodecContextPtr codec;
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};
    std::unique_ptr<SwrContext, SwrDeleter> swr;
    // What the converter was set up for; a stream may change its rate or
    // channels between frames (MP3 does).
    AVChannelLayout inLayout{};
    int inFormat = -1, inRate = 0;
    bool draining = false, finished = false;

    ~State() { av_channel_layout_uninit(&inLayout); }
};

FfmpegSoundSource::FfmpegSoundSource(const MediaBytes& bytes, MediaKind kind, PcmFormat wanted)
    : s_(std::make_unique<State>()) {
    State& s = *s_;
    if (!s.packet || !s.frame) throw MediaError("Out of memory opening the sound.");
    s.input = std::make_unique<FfmpegInput>(bytes, kind);
    std::string refused;
    s.stream = s.input->FindStream(AVMEDIA_TYPE_AUDIO, &refused);
    if (s.stream < 0) {
        if (!refused.empty())
            throw MediaError("The " + s.input->What() + " uses the sound codec " + refused +
                             ", which Trovex does not decode.");
        throw MediaError("The " + s.input->What() + " has no sound.");
    }
    const AVCodecParameters* par = s.input->Format()->streams[s.stream]->codecpar;
    if (par->ch_layout.nb_channels <= 0 || !PlausibleRate(par->sample_rate))
        throw MediaError("The " + s.input->What() + " claims " + std::to_string(par->ch_layout.nb_channels) +
                         " channels at " + std::to_string(par->sample_rate) + " Hz, which is no sound.");
    s.codec = s.input->OpenDecoder(s.stream);
    // A wanted value of 0 keeps the source's own rate or channel count. More than two channels are
    // mixed down: a 6-channel track comes out as stereo, or as mono when 1 is wanted.
    format_.SampleRate = wanted.SampleRate > 0 ? wanted.SampleRate : par->sample_rate;
    format_.Channels = wanted.Channels > 0 ? std::min(wanted.Channels, 2) : std::min(par->ch_layout.nb_channels, 2);
    if (!PlausibleRate(format_.SampleRate)) throw MediaError("A sample rate of " + std::to_string(format_.SampleRate) + " Hz cannot be played.");
    // Must come after format_ is set, since Refill sets up the converter and sizes buffer_ from
    // it. The block stays in buffer_ for the first Read.
    if (!Refill()) throw MediaError("The " + s.input->What() + " holds no sound that decodes.");
}

FfmpegSoundSource::~FfmpegSoundSource() = default;

// Decodes the next block of sound into buffer_; false at the end.
bool FfmpegSoundSource::Refill() {
    State& s = *s_;
    buffer_.clear();
    bufferAt_ = 0;
    while (!s.finished) {
        int rc = avcodec_receive_frame(s.codec.get(), s.frame.get());
        if (rc == 0) {
            AVFrame* f = s.frame.get();
            if (f->nb_samples <= 0 || f->ch_layout.nb_channels <= 0 || !PlausibleRate(f->sample_rate)) continue;
            if (!s.swr || f->format != s.inFormat || f->sample_rate != s.inRate ||
                av_channel_layout_compare(&f->ch_layout, &s.inLayout) != 0) {
                av_channel_layout_uninit(&s.inLayout);
                if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                    av_channel_layout_default(&s.inLayout, f->ch_layout.nb_channels);
                else if (av_channel_layout_copy(&s.inLayout, &f->ch_layout) < 0)
                    throw MediaError("Out of memory decoding the sound.");
                AVChannelLayout out{};
                av_channel_layout_default(&out, format_.Channels);
                SwrContext* swr = nullptr;
                rc = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, format_.SampleRate, &s.inLayout,
                                         static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
                av_channel_layout_uninit(&out);
                // swr_init can fail with the context already allocated, so the raw pointer is
                // freed before the throw; s.swr takes ownership only once the converter is ready.
                if (rc < 0 || swr_init(swr) < 0) {
                    swr_free(&swr);
                    throw MediaError("The " + s.input->What() + " has sound Trovex cannot convert.");
                }
                s.swr.reset(swr);
                s.inFormat = f->format;
                s.inRate = f->sample_rate;
            }
            // An upper bound that counts samples the converter holds back, so buffer_ is sized for
            // it and then cut to the n frames written. With stereo output, a room of 2400 and an n
            // of 2304 leave 4608 samples.
            int room = swr_get_out_samples(s.swr.get(), f->nb_samples);
            if (room <= 0) continue;
            buffer_.resize(static_cast<std::size_t>(room) * format_.Channels);
            std::uint8_t* out = reinterpret_cast<std::uint8_t*>(buffer_.data());
            int n = swr_convert(s.swr.get(), &out, room, const_cast<const std::uint8_t**>(f->extended_data), f->nb_samples);
            av_frame_unref(f);
            if (n < 0) throw MediaError("The " + s.input->What() + " has sound Trovex cannot convert.");
            buffer_.resize(static_cast<std::size_t>(n) * format_.Channels);
            if (n > 0) return true;
            continue;
        }
        // EAGAIN means the decoder wants another packet. Any other error ends the sound, as does
        // EAGAIN while draining, when there is no packet left to give.
        if (rc != AVERROR(EAGAIN) || s.draining) {
            s.finished = true;
            // What the converter still holds.
            if (s.swr) {
                int room = swr_get_out_samples(s.swr.get(), 0);
                if (room > 0) {
                    buffer_.resize(static_cast<std::size_t>(room) * format_.Channels);
                    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(buffer_.data());
                    int n = swr_convert(s.swr.get(), &out, room, nullptr, 0);
                    buffer_.resize(static_cast<std::size_t>(std::max(n, 0)) * format_.Channels);
                }
            }
            return !buffer_.empty();
        }
        rc = av_read_frame(s.input->Format(), s.packet.get());
        if (rc < 0) {
            // The null packet starts draining: the next passes of the loop collect the frames the
            // decoder still holds, until it reports the end.
            avcodec_send_packet(s.codec.get(), nullptr);
            s.draining = true;
            continue;
        }
        // A damaged packet is passed over, as a player would.
        if (s.packet->stream_index == s.stream && s.packet->size > 0) avcodec_send_packet(s.codec.get(), s.packet.get());
        av_packet_unref(s.packet.get());
    }
    return false;
}

std::size_t FfmpegSoundSource::Read(std::int16_t* out, std::size_t frames) {
    std::size_t done = 0;
    const std::size_t channels = static_cast<std::size_t>(format_.Channels);
    while (done < frames) {
        if (bufferAt_ >= buffer_.size() && !Refill()) break;
        // bufferAt_ counts samples, take counts frames. With 2304 stereo samples buffered, a Read
        // of 1000 frames moves bufferAt_ to 2000; the next gets the remaining 152 frames before it
        // refills.
        std::size_t take = std::min((buffer_.size() - bufferAt_) / channels, frames - done);
        std::memcpy(out + done * channels, buffer_.data() + bufferAt_, take * channels * sizeof(std::int16_t));
        bufferAt_ += take * channels;
        done += take;
    }
    return done;
}

}  // namespace trovex
