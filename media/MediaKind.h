// What a clip or sound is, told by its first bytes alone. The decoders pick
// their demuxer from this and never let FFmpeg probe other formats: a
// resource named like a clip may hold anything.
#pragma once

#include <string>

#include "platform/ByteView.h"

namespace trovex {

enum class MediaKind {
    None,       // nothing the media layer plays
    Avi,        // "RIFF" .... "AVI "
    QuickTime,  // an atom ("moov", "mdat", "ftyp", ...) at offset 4
    MpegSystem, // MPEG program stream: a pack header 00 00 01 BA
    MpegVideo,  // MPEG video elementary stream: a sequence header 00 00 01 B3
    Wave,       // "RIFF" .... "WAVE"
    Mp3,        // an ID3v2 tag or an MPEG audio frame header
    Midi,       // a standard MIDI file ("MThd") or one wrapped as "RIFF" .... "RMID"
};

MediaKind MediaKindOf(ByteView data);

// Clips have pictures (and may have sound); sounds have only sound.
bool IsClipKind(MediaKind kind);
bool IsSoundKind(MediaKind kind);

// A short English name ("AVI clip", "MIDI sound" ...), for messages.
std::string MediaKindName(MediaKind kind);

}  // namespace trovex
