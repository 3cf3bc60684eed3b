// One FFmpeg demuxer over the bytes of a clip or sound, set up for hostile
// input: the demuxer is the one the signature names (no probing), the only
// input is the given bytes (no protocol, no file or URL a header points to),
// and only the decoders of the clips and sounds of Windows programs may be
// opened. Internal to the media layer.
#pragma once

#include <memory>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "MediaBytes.h"
#include "MediaKind.h"

namespace trovex {

struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

class FfmpegInput {
public:
    // Opens the demuxer that `kind` names over `bytes`; throws MediaError
    // when the headers are damaged.
    FfmpegInput(MediaBytes bytes, MediaKind kind);
    ~FfmpegInput();
    FfmpegInput(const FfmpegInput&) = delete;
    FfmpegInput& operator=(const FfmpegInput&) = delete;

    AVFormatContext* Format() const { return format_; }
    MediaKind Kind() const { return kind_; }
    // "AVI clip" ..., for messages.
    std::string What() const { return MediaKindName(kind_); }

    // The best stream of `type`, or -1. Streams whose codec is not allowed
    // are passed over; `refused` then names the first of them.
    int FindStream(AVMediaType type, std::string* refused = nullptr) const;

    // A decoder for stream `index`, opened single-threaded with the
    // allowed decoders only. Throws MediaError.
    CodecContextPtr OpenDecoder(int index, std::int64_t maxPixels = 0) const;

    // Back to the first packet: a byte seek where the demuxer allows one,
    // else a time seek to the earliest time stamp.
    void Rewind();

    // FFmpeg's message for an error code.
    static std::string ErrorText(int code);

private:
    struct Io;
    void Open();
    void Close();
    MediaBytes bytes_;
    MediaKind kind_;
    std::unique_ptr<Io> io_;
    AVFormatContext* format_ = nullptr;
};

// True when FFmpeg may decode `id` here: the video and audio codecs of the
// clips and sounds Windows programs carry.
bool IsAllowedCodec(AVCodecID id);

}  // namespace trovex
