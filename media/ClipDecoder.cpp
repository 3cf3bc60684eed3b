#include "ClipDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "FfmpegInput.h"
#include "MediaError.h"
#include "MediaLimits.h"

namespace trovex {

namespace {

struct SwsDeleter {
    void operator()(SwsContext* c) const { sws_freeContext(c); }
};

// The rate a clip is played at when its header gives none that is
// plausible: the rate of the animations in Windows' own libraries.
constexpr double kFallbackFramesPerSecond = 15;

double RateOf(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0; }

}  // namespace

struct ClipDecoder::State {
    MediaBytes bytes;
    std::unique_ptr<FfmpegInput> input;
    int video = -1;
    CodecContextPtr codec;
    PacketPtr packet{av_packet_alloc()};
    FramePtr decoded{av_frame_alloc()};
    FramePtr held{av_frame_alloc()};  // the last frame taken at or before the frame asked for
    FramePtr pending{av_frame_alloc()};  // a frame decoded past the frame asked for
    int heldIndex = -1;
    int pendingIndex = -1;
    bool draining = false;
    int decodedCount = 0;  // frames out of the decoder since the last rewind
    std::unique_ptr<SwsContext, SwsDeleter> sws;

    // Time stamps of the frames in display order, and which are key frames.
    std::vector<std::int64_t> pts;
    std::vector<bool> key;
    int frameCount = 0;
    // Frames are told apart by their time stamps when every packet has its
    // own; else (MPEG) by counting from the start.
    bool byTimestamp = false;
    bool keysTrusted = false;
    AVRational timeBase{1, 1};
    double fps = kFallbackFramesPerSecond;

    // The AVI demuxer hands the palette of 8-bit video to the first packet
    // only; after a seek the decoder would go without it.
    std::vector<std::uint8_t> palette;
    bool attachPalette = false;

    int width = 0, height = 0;
    int current = -1;
    Pixmap picture;
    alignas(16) std::uint8_t opaquePalette[AVPALETTE_SIZE];

    std::string What() const { return input->What(); }

    void ScanPackets();
    void ResetDecoder();
    void Rewind();
    bool SeekNear(int n);
    bool NextFrame(int& index);
    int IndexOf(const AVFrame* f);
    bool KeyAfter(int from, int to) const;
    void Convert(const AVFrame* f);
};

ClipDecoder::ClipDecoder(MediaBytes bytes) : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.bytes = std::move(bytes);
    MediaKind kind = MediaKindOf(s.bytes.View());
    if (!IsClipKind(kind)) throw MediaError("Not a clip: the data is no AVI, QuickTime or MPEG file.");
    if (!s.packet || !s.decoded || !s.held || !s.pending) throw MediaError("Out of memory opening the clip.");
    s.input = std::make_unique<FfmpegInput>(s.bytes, kind);

    std::string refused;
    s.video = s.input->FindStream(AVMEDIA_TYPE_VIDEO, &refused);
    if (s.video < 0) {
        if (!refused.empty()) throw MediaError("The " + s.What() + " uses the video codec " + refused + ", which Trovex does not decode.");
        throw MediaError("The " + s.What() + " has no video.");
    }
    AVStream* stream = s.input->Format()->streams[s.video];
    const AVCodecParameters* par = stream->codecpar;
    if (par->width < 0 || par->height < 0 || par->width > kMaxClipSide || par->height > kMaxClipSide ||
        std::int64_t{par->width} * par->height > kMaxClipPixels)
        throw MediaError("The " + s.What() + " claims " + std::to_string(par->width) + " x " +
                         std::to_string(par->height) + " pixels, more than Trovex shows (at most " +
                         std::to_string(kMaxClipSide) + " pixels a side).");
    s.width = par->width;
    s.height = par->height;
    s.timeBase = stream->time_base;
    s.codec = s.input->OpenDecoder(s.video, kMaxClipPixels);

    s.ScanPackets();
    double rate = RateOf(stream->avg_frame_rate);
    if (rate <= 0) rate = RateOf(stream->r_frame_rate);
    if (rate <= 0 && s.byTimestamp && s.frameCount > 1)
        rate = (s.frameCount - 1) / (static_cast<double>(s.pts.back() - s.pts.front()) * av_q2d(s.timeBase));
    if (rate >= kMinFramesPerSecond && rate <= kMaxFramesPerSecond) s.fps = rate;

    s.Rewind();
    Frame(0);
}

ClipDecoder::~ClipDecoder() = default;

void ClipDecoder::State::ScanPackets() {
    struct Entry {
        std::int64_t Pts;
        bool Key;
    };
    std::vector<Entry> entries;
    bool allStamped = true;
    AVFormatContext* format = input->Format();
    while (av_read_frame(format, packet.get()) >= 0) {
        // An empty chunk repeats the frame before: nothing to decode.
        if (packet->stream_index == video && packet->size > 0) {
            if (palette.empty()) {
                std::size_t size = 0;
                const std::uint8_t* side = av_packet_get_side_data(packet.get(), AV_PKT_DATA_PALETTE, &size);
                if (side && size >= AVPALETTE_SIZE) palette.assign(side, side + AVPALETTE_SIZE);
            }
            if (packet->pts == AV_NOPTS_VALUE) allStamped = false;
            entries.push_back({packet->pts, (packet->flags & AV_PKT_FLAG_KEY) != 0});
            if (entries.size() > static_cast<std::size_t>(kMaxClipFrames)) {
                av_packet_unref(packet.get());
                throw MediaError("The " + What() + " has more than " + std::to_string(kMaxClipFrames) +
                                 " frames, more than Trovex plays.");
            }
        }
        av_packet_unref(packet.get());
    }
    if (entries.empty()) throw MediaError("The " + What() + " holds no frames.");
    frameCount = static_cast<int>(entries.size());

    // MPEG stamps only some of its pictures, and in decoding order.
    bool mpeg = input->Kind() == MediaKind::MpegSystem || input->Kind() == MediaKind::MpegVideo;
    if (allStamped && !mpeg) {
        for (const Entry& e : entries) pts.push_back(e.Pts);
        std::sort(pts.begin(), pts.end());
        byTimestamp = std::adjacent_find(pts.begin(), pts.end()) == pts.end();
    }
    // An AVI without an index marks every packet a key frame, and some
    // writers flag every delta frame as one. Such flags are only believed
    // of codecs whose every frame stands alone; otherwise a seek goes back
    // to the start and decodes forward.
    bool allKey = std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.Key; });
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec->codec_id);
    keysTrusted = !allKey || (descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY));
    if (byTimestamp) {
        key.assign(pts.size(), false);
        key[0] = true;
        if (keysTrusted)
            for (const Entry& e : entries)
                if (e.Key) key[static_cast<std::size_t>(std::lower_bound(pts.begin(), pts.end(), e.Pts) - pts.begin())] = true;
    } else {
        pts.clear();
        pts.shrink_to_fit();
    }
}

// After a seek the decoder starts afresh, with the palette again.
void ClipDecoder::State::ResetDecoder() {
    avcodec_flush_buffers(codec.get());
    draining = false;
    attachPalette = !palette.empty();
    av_frame_unref(held.get());
    av_frame_unref(pending.get());
    heldIndex = pendingIndex = -1;
}

void ClipDecoder::State::Rewind() {
    input->Rewind();
    ResetDecoder();
    decodedCount = 0;
}

// Seeks to the key frame at or before frame n. False when the demuxer
// cannot seek there.
bool ClipDecoder::State::SeekNear(int n) {
    if (av_seek_frame(input->Format(), video, pts[static_cast<std::size_t>(n)], AVSEEK_FLAG_BACKWARD) < 0) return false;
    ResetDecoder();
    return true;
}

// The next frame out of the decoder into `decoded`, with its index (-1 when
// its time stamp names no frame). False at the end of the stream.
bool ClipDecoder::State::NextFrame(int& index) {
    if (pendingIndex >= 0) {
        av_frame_unref(decoded.get());
        av_frame_move_ref(decoded.get(), pending.get());
        index = pendingIndex;
        pendingIndex = -1;
        return true;
    }
    AVFormatContext* format = input->Format();
    for (;;) {
        int rc = avcodec_receive_frame(codec.get(), decoded.get());
        if (rc == 0) {
            index = IndexOf(decoded.get());
            ++decodedCount;
            return true;
        }
        if (rc != AVERROR(EAGAIN) || draining) return false;
        rc = av_read_frame(format, packet.get());
        if (rc < 0) {
            avcodec_send_packet(codec.get(), nullptr);
            draining = true;
            continue;
        }
        if (packet->stream_index != video || packet->size == 0) {
            av_packet_unref(packet.get());
            continue;
        }
        if (attachPalette) {
            if (std::uint8_t* side = av_packet_new_side_data(packet.get(), AV_PKT_DATA_PALETTE, AVPALETTE_SIZE))
                std::memcpy(side, palette.data(), AVPALETTE_SIZE);
            attachPalette = false;
        }
        // A damaged packet is passed over; the frame before it stays shown.
        avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
    }
}

int ClipDecoder::State::IndexOf(const AVFrame* f) {
    if (!byTimestamp) return decodedCount;
    std::int64_t ts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    auto at = std::lower_bound(pts.begin(), pts.end(), ts);
    if (ts == AV_NOPTS_VALUE || at == pts.end() || *at != ts) return -1;
    return static_cast<int>(at - pts.begin());
}

// A key frame in (from, to]: seeking there is shorter than decoding on.
bool ClipDecoder::State::KeyAfter(int from, int to) const {
    for (int i = to; i > from; --i)
        if (key[static_cast<std::size_t>(i)]) return true;
    return false;
}

void ClipDecoder::State::Convert(const AVFrame* f) {
    if (f->width <= 0 || f->height <= 0 || f->width > kMaxClipSide || f->height > kMaxClipSide)
        throw MediaError("The " + What() + " has a frame of a size Trovex does not show.");
    // A clip whose header gave no size takes the size of its first frame;
    // later frames of another size are scaled to it.
    if (width == 0 || height == 0) {
        width = f->width;
        height = f->height;
    }
    if (picture.Width != width || picture.Height != height) picture = Pixmap(width, height);
    sws.reset(sws_getCachedContext(sws.release(), f->width, f->height, static_cast<AVPixelFormat>(f->format), width,
                                   height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!sws) throw MediaError("The " + What() + " has frames of a pixel format Trovex cannot convert.");
    // Frames are opaque pictures. Formats without alpha come out opaque; a
    // palette's alpha (some writers leave it 0) is set on a copy of it; a
    // format with alpha is made opaque afterwards.
    const std::uint8_t* source[4] = {f->data[0], f->data[1], f->data[2], f->data[3]};
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f->format));
    if (format && (format->flags & AV_PIX_FMT_FLAG_PAL) && f->data[1]) {
        std::memcpy(opaquePalette, f->data[1], AVPALETTE_SIZE);
        // Palette entries are native 0xAARRGGBB words: alpha is the fourth byte.
        for (std::size_t i = 3; i < AVPALETTE_SIZE; i += 4) opaquePalette[i] = 0xFF;
        source[1] = opaquePalette;
    }
    // BGRA bytes are the 0xAARRGGBB words of a Pixmap on a little-endian
    // machine.
    std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(picture.Pixels.data()), nullptr, nullptr, nullptr};
    int strides[4] = {width * 4, 0, 0, 0};
    sws_scale(sws.get(), source, f->linesize, 0, f->height, planes, strides);
    if (format && (format->flags & AV_PIX_FMT_FLAG_ALPHA))
        for (std::uint32_t& px : picture.Pixels) px |= 0xFF000000u;
}

MediaKind ClipDecoder::Kind() const { return s_->input->Kind(); }
const MediaBytes& ClipDecoder::Bytes() const { return s_->bytes; }
int ClipDecoder::Width() const { return s_->width; }
int ClipDecoder::Height() const { return s_->height; }
int ClipDecoder::FrameCount() const { return s_->frameCount; }
double ClipDecoder::FramesPerSecond() const { return s_->fps; }
int ClipDecoder::Position() const { return s_->current; }

double ClipDecoder::FrameTime(int n) const {
    n = std::clamp(n, 0, s_->frameCount - 1);
    if (!s_->byTimestamp) return n / s_->fps;
    return static_cast<double>(s_->pts[static_cast<std::size_t>(n)] - s_->pts.front()) * av_q2d(s_->timeBase);
}

std::string ClipDecoder::CodecName() const {
    const AVCodecDescriptor* d = avcodec_descriptor_get(s_->codec->codec_id);
    return d && d->long_name ? d->long_name : (d ? d->name : "unknown");
}

bool ClipDecoder::HasSound() const { return s_->input->FindStream(AVMEDIA_TYPE_AUDIO) >= 0; }

const Pixmap& ClipDecoder::Frame(int n) {
    State& s = *s_;
    if (n < 0 || n >= s.frameCount)
        throw MediaError("The " + s.What() + " has no frame " + std::to_string(n) + " (it has " +
                         std::to_string(s.frameCount) + ").");
    if (n == s.current) return s.picture;

    // Where the decoder stands: the next frame it gives has about this index.
    int next = s.pendingIndex >= 0 ? s.pendingIndex : s.heldIndex + 1;
    if (s.heldIndex < 0 && s.pendingIndex < 0) next = s.byTimestamp ? -1 : s.decodedCount;
    bool forward = next >= 0 && next <= n && (!s.byTimestamp || !s.KeyAfter(next, n));
    if (!forward) {
        if (!s.byTimestamp || !s.keysTrusted || !s.SeekNear(n)) s.Rewind();
    }

    bool rewound = !forward && (!s.byTimestamp || !s.keysTrusted);
    for (;;) {
        int index = -1;
        if (!s.NextFrame(index)) break;
        if (index < 0) continue;
        if (index > n) {
            // A time seek that landed past the frame: start from the start.
            if (s.heldIndex < 0 && !rewound) {
                s.Rewind();
                rewound = true;
                continue;
            }
            if (s.heldIndex < 0) {
                av_frame_move_ref(s.held.get(), s.decoded.get());
                s.heldIndex = index;
                break;
            }
            av_frame_move_ref(s.pending.get(), s.decoded.get());
            s.pendingIndex = index;
            break;
        }
        av_frame_unref(s.held.get());
        av_frame_move_ref(s.held.get(), s.decoded.get());
        s.heldIndex = index;
        if (index == n) break;
    }
    if (s.heldIndex < 0 || !s.held->data[0])
        throw MediaError("Frame " + std::to_string(n) + " of the " + s.What() + " does not decode.");
    s.Convert(s.held.get());
    s.current = n;
    return s.picture;
}

}  // namespace trovex
