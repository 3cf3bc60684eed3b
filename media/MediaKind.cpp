#include "MediaKind.h"

#include <cstring>

namespace trovex {

namespace {

bool At(ByteView d, std::size_t offset, const char* bytes, std::size_t n) {
    return d.Contains(offset, n) && std::memcmp(d.Data() + offset, bytes, n) == 0;
}

// An MPEG audio frame header (layer I, II or III of MPEG-1, 2 or 2.5) whose
// fields are all valid: the sync bits, no reserved version or layer, a
// bit rate other than "free" or "bad", and a known sample rate.
bool IsMpegAudioHeader(ByteView d) {
    if (!d.Contains(0, 4) || d.U8(0) != 0xFF || (d.U8(1) & 0xE0) != 0xE0) return false;
    int version = (d.U8(1) >> 3) & 3, layer = (d.U8(1) >> 1) & 3;
    int bitrate = d.U8(2) >> 4, rate = (d.U8(2) >> 2) & 3;
    return version != 1 && layer != 0 && bitrate != 0 && bitrate != 15 && rate != 3;
}

// QuickTime files start with an atom; these are the types a movie file
// opens with.
bool IsQuickTime(ByteView d) {
    static const char* const kAtoms[] = {"moov", "mdat", "ftyp", "free", "wide", "skip", "pnot"};
    if (!d.Contains(0, 8)) return false;
    for (const char* atom : kAtoms)
        if (At(d, 4, atom, 4)) return true;
    return false;
}

}  // namespace

MediaKind MediaKindOf(ByteView d) {
    if (At(d, 0, "RIFF", 4) && d.Contains(8, 4)) {
        if (At(d, 8, "AVI ", 4)) return MediaKind::Avi;
        if (At(d, 8, "WAVE", 4)) return MediaKind::Wave;
        if (At(d, 8, "RMID", 4)) return MediaKind::Midi;
        return MediaKind::None;
    }
    if (At(d, 0, "MThd", 4)) return MediaKind::Midi;
    if (At(d, 0, "\x00\x00\x01\xBA", 4)) return MediaKind::MpegSystem;
    if (At(d, 0, "\x00\x00\x01\xB3", 4)) return MediaKind::MpegVideo;
    if (At(d, 0, "ID3", 3) || IsMpegAudioHeader(d)) return MediaKind::Mp3;
    if (IsQuickTime(d)) return MediaKind::QuickTime;
    return MediaKind::None;
}

bool IsClipKind(MediaKind kind) {
    return kind == MediaKind::Avi || kind == MediaKind::QuickTime || kind == MediaKind::MpegSystem ||
           kind == MediaKind::MpegVideo;
}

bool IsSoundKind(MediaKind kind) {
    return kind == MediaKind::Wave || kind == MediaKind::Mp3 || kind == MediaKind::Midi;
}

std::string MediaKindName(MediaKind kind) {
    switch (kind) {
        case MediaKind::None: return "unknown data";
        case MediaKind::Avi: return "AVI clip";
        case MediaKind::QuickTime: return "QuickTime clip";
        case MediaKind::MpegSystem:
        case MediaKind::MpegVideo: return "MPEG clip";
        case MediaKind::Wave: return "WAVE sound";
        case MediaKind::Mp3: return "MP3 sound";
        case MediaKind::Midi: return "MIDI sound";
    }
    return "unknown data";
}

}  // namespace trovex
