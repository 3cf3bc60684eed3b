#include "FfmpegInput.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "MediaError.h"

namespace trovex {

namespace {

// The codecs of the clips and sounds that Windows programs carried: AVI,
// QuickTime and MPEG video of the 1990s and early 2000s, and the sound
// codecs of WAVE, MP3 and those clips. Everything else stays closed, so a
// hostile resource reaches only these decoders.
const AVCodecID kAllowedCodecs[] = {
    // video
    AV_CODEC_ID_MSRLE, AV_CODEC_ID_MSVIDEO1, AV_CODEC_ID_CINEPAK, AV_CODEC_ID_INDEO2, AV_CODEC_ID_INDEO3,
    AV_CODEC_ID_INDEO4, AV_CODEC_ID_INDEO5, AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO,
    AV_CODEC_ID_RAWVIDEO, AV_CODEC_ID_QTRLE, AV_CODEC_ID_RPZA, AV_CODEC_ID_SMC, AV_CODEC_ID_SVQ1,
    AV_CODEC_ID_TRUEMOTION1, AV_CODEC_ID_TRUEMOTION2, AV_CODEC_ID_MSMPEG4V1, AV_CODEC_ID_MSMPEG4V2,
    AV_CODEC_ID_MSMPEG4V3, AV_CODEC_ID_H263, AV_CODEC_ID_MJPEG, AV_CODEC_ID_AASC, AV_CODEC_ID_TSCC,
    AV_CODEC_ID_ULTI, AV_CODEC_ID_8BPS, AV_CODEC_ID_QDRAW, AV_CODEC_ID_FLIC,
    // audio
    AV_CODEC_ID_PCM_U8, AV_CODEC_ID_PCM_S8, AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S16BE,
    AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_PCM_S32LE, AV_CODEC_ID_PCM_F32LE, AV_CODEC_ID_PCM_ALAW,
    AV_CODEC_ID_PCM_MULAW, AV_CODEC_ID_ADPCM_MS, AV_CODEC_ID_ADPCM_IMA_WAV, AV_CODEC_ID_ADPCM_IMA_QT,
    AV_CODEC_ID_ADPCM_YAMAHA, AV_CODEC_ID_ADPCM_G726, AV_CODEC_ID_ADPCM_CT, AV_CODEC_ID_GSM,
    AV_CODEC_ID_GSM_MS, AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3, AV_CODEC_ID_TRUESPEECH,
    AV_CODEC_ID_MACE3, AV_CODEC_ID_MACE6, AV_CODEC_ID_QDM2, AV_CODEC_ID_IMC,
};

// FFmpeg's own list of the decoders it may open (find_stream_info opens
// decoders too): the names of the decoders of the allowed codecs.
const std::string& DecoderWhitelist() {
    static const std::string list = [] {
        std::string names;
        for (AVCodecID id : kAllowedCodecs)
            if (const AVCodec* c = avcodec_find_decoder(id)) names += (names.empty() ? "" : ",") + std::string(c->name);
        return names;
    }();
    return list;
}

const char* DemuxerOf(MediaKind kind) {
    switch (kind) {
        case MediaKind::Avi: return "avi";
        case MediaKind::QuickTime: return "mov";
        case MediaKind::MpegSystem: return "mpeg";
        case MediaKind::MpegVideo: return "mpegvideo";
        case MediaKind::Wave: return "wav";
        case MediaKind::Mp3: return "mp3";
        case MediaKind::Midi:
        case MediaKind::None: break;
    }
    return nullptr;
}

// A header may name other files or URLs (QuickTime references, playlists);
// nothing but the given bytes is ever read.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// Damaged input makes FFmpeg talk; the caller gets the reason as an error.
void QuietFfmpeg() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Enough to find the streams of an MPEG file; its headers sit at the start.
constexpr std::int64_t kProbeBytes = 4 * 1024 * 1024;
constexpr std::int64_t kAnalyzeMicroseconds = 5 * 1000 * 1000;
constexpr int kIoBufferSize = 32 * 1024;
// A clip has one video and a few audio streams; more are damaged headers.
constexpr int kMaxStreams = 16;

}  // namespace

bool IsAllowedCodec(AVCodecID id) {
    return std::find(std::begin(kAllowedCodecs), std::end(kAllowedCodecs), id) != std::end(kAllowedCodecs);
}

struct FfmpegInput::Io {
    ByteView data;
    std::int64_t position = 0;
    AVIOContext* context = nullptr;

    ~Io() {
        if (context) {
            av_freep(&context->buffer);
            avio_context_free(&context);
        }
    }

    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto* io = static_cast<Io*>(opaque);
        std::int64_t left = static_cast<std::int64_t>(io->data.Size()) - io->position;
        if (left <= 0) return AVERROR_EOF;
        int n = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(buffer, io->data.Data() + io->position, static_cast<std::size_t>(n));
        io->position += n;
        return n;
    }

    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* io = static_cast<Io*>(opaque);
        std::int64_t size = static_cast<std::int64_t>(io->data.Size());
        std::int64_t base;
        switch (whence & ~AVSEEK_FORCE) {
            case AVSEEK_SIZE: return size;
            case SEEK_SET: base = 0; break;
            case SEEK_CUR: base = io->position; break;
            case SEEK_END: base = size; break;
            default: return AVERROR(EINVAL);
        }
        // Offsets come from the file's headers: refuse any that leave it
        // (checked without overflow).
        if (offset < -base || offset > size - base) return AVERROR(EINVAL);
        io->position = base + offset;
        return io->position;
    }
};

FfmpegInput::FfmpegInput(MediaBytes bytes, MediaKind kind) : bytes_(std::move(bytes)), kind_(kind) {
    QuietFfmpeg();
    try {
        Open();
    } catch (...) {
        Close();
        throw;
    }
}

void FfmpegInput::Open() {
    const char* demuxer = DemuxerOf(kind_);
    const AVInputFormat* format = demuxer ? av_find_input_format(demuxer) : nullptr;
    if (!format) throw MediaError("Not a clip or sound FFmpeg can read (" + What() + ").");

    io_ = std::make_unique<Io>();
    io_->data = bytes_.View();
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIoBufferSize));
    io_->context = buffer ? avio_alloc_context(buffer, kIoBufferSize, 0, io_.get(), &Io::Read, nullptr, &Io::Seek)
                          : nullptr;
    if (!io_->context) {
        av_free(buffer);
        throw MediaError("Out of memory opening the " + What() + ".");
    }

    format_ = avformat_alloc_context();
    if (!format_) throw MediaError("Out of memory opening the " + What() + ".");
    format_->pb = io_->context;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_->io_open = RefuseOpen;
    format_->probesize = kProbeBytes;
    format_->max_analyze_duration = kAnalyzeMicroseconds;
    format_->max_streams = kMaxStreams;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "codec_whitelist", DecoderWhitelist().c_str(), 0);
    av_dict_set(&options, "format_whitelist", format->name, 0);
    av_dict_set(&options, "skip_estimate_duration_from_pts", "1", 0);
    int rc = avformat_open_input(&format_, nullptr, format, &options);
    av_dict_free(&options);
    if (rc < 0) {
        // avformat_open_input frees the context on failure.
        format_ = nullptr;
        throw MediaError("The " + What() + " is damaged: " + ErrorText(rc) + ".");
    }
    // MPEG streams announce themselves in their packets, not in a header.
    if (kind_ == MediaKind::MpegSystem || kind_ == MediaKind::MpegVideo || kind_ == MediaKind::Mp3) {
        rc = avformat_find_stream_info(format_, nullptr);
        if (rc < 0) throw MediaError("The " + What() + " is damaged: " + ErrorText(rc) + ".");
    }
}

FfmpegInput::~FfmpegInput() { Close(); }

void FfmpegInput::Close() {
    if (format_) avformat_close_input(&format_);
    io_.reset();
}

int FfmpegInput::FindStream(AVMediaType type, std::string* refused) const {
    int best = av_find_best_stream(format_, type, -1, -1, nullptr, 0);
    auto allowed = [&](int i) { return IsAllowedCodec(format_->streams[i]->codecpar->codec_id); };
    if (best >= 0 && allowed(best)) return best;
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (format_->streams[i]->codecpar->codec_type == type && allowed(static_cast<int>(i)))
            return static_cast<int>(i);
    if (refused) {
        refused->clear();
        for (unsigned i = 0; i < format_->nb_streams && refused->empty(); ++i) {
            const AVCodecParameters* par = format_->streams[i]->codecpar;
            if (par->codec_type != type) continue;
            const AVCodecDescriptor* d = avcodec_descriptor_get(par->codec_id);
            if (d) *refused = d->name;
            else {
                char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
                av_fourcc_make_string(tag, par->codec_tag);
                *refused = tag;
            }
        }
    }
    return -1;
}

CodecContextPtr FfmpegInput::OpenDecoder(int index, std::int64_t maxPixels) const {
    const AVCodecParameters* par = format_->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec || !IsAllowedCodec(par->codec_id)) throw MediaError("The " + What() + " uses a codec Trovex does not decode.");
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) throw MediaError("Out of memory opening the " + What() + ".");
    int rc = avcodec_parameters_to_context(context.get(), par);
    if (rc < 0) throw MediaError("The " + What() + " is damaged: " + ErrorText(rc) + ".");
    context->pkt_timebase = format_->streams[index]->time_base;
    // One thread: a frame comes out for each packet that goes in, which
    // frame-exact stepping relies on.
    context->thread_count = 1;
    if (maxPixels > 0) context->max_pixels = maxPixels;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "codec_whitelist", DecoderWhitelist().c_str(), 0);
    rc = avcodec_open2(context.get(), codec, &options);
    av_dict_free(&options);
    if (rc < 0) throw MediaError("The " + What() + " cannot be decoded: " + ErrorText(rc) + ".");
    return context;
}

void FfmpegInput::Rewind() {
    int rc = -1;
    // MPEG has no index: its time seeks land near, not at, a time. A byte
    // seek to the start is exact.
    if (kind_ == MediaKind::MpegSystem || kind_ == MediaKind::MpegVideo || kind_ == MediaKind::Mp3 ||
        kind_ == MediaKind::Wave)
        rc = av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE);
    if (rc < 0) {
        std::int64_t start = format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0;
        rc = av_seek_frame(format_, -1, start, AVSEEK_FLAG_BACKWARD);
        if (rc < 0) rc = av_seek_frame(format_, -1, start, 0);
    }
    if (rc < 0) throw MediaError("The " + What() + " cannot be rewound: " + ErrorText(rc) + ".");
}

std::string FfmpegInput::ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    std::string s = text;
    // FFmpeg's texts start with a capital; they follow a colon here. An
    // abbreviation ("EOF") keeps its capitals.
    bool word = s.size() >= 2 && std::isupper(static_cast<unsigned char>(s[0])) &&
                std::islower(static_cast<unsigned char>(s[1]));
    if (word) s[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace trovex
