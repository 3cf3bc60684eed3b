// Sounds from bytes: WAVE, MP3, the sound track of a clip, and MIDI
// rendered with a General MIDI soundfont.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "MediaBytes.h"
#include "MediaLimits.h"
#include "SoundSource.h"

namespace trovex {

// Opens the sound in `bytes`, told by its signature (a clip's sound track
// for AVI, QuickTime and MPEG). `wanted` asks for a sample rate and channel
// count (0 keeps the sound's own; more than two channels always become
// two). Throws MediaError when there is no sound to decode.
std::unique_ptr<SoundSource> OpenSound(const MediaBytes& bytes, PcmFormat wanted = {});

struct PcmSound {
    PcmFormat Format;
    std::vector<std::int16_t> Samples;  // interleaved
    // The sound went on past `maxSeconds` and was cut there.
    bool Truncated = false;
};

// The whole sound in memory, at most `maxSeconds` of it.
PcmSound DecodeSound(const MediaBytes& bytes, double maxSeconds = kMaxSoundSeconds);

}  // namespace trovex
