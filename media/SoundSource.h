// Decoded sound, pulled in blocks: signed 16-bit samples, channels
// interleaved. Sources stream, so a long sound never sits in memory whole.
#pragma once

#include <cstddef>
#include <cstdint>

namespace trovex {

struct PcmFormat {
    int SampleRate = 0;  // frames a second
    int Channels = 0;    // 1 or 2
};

class SoundSource {
public:
    virtual ~SoundSource() = default;
    virtual PcmFormat Format() const = 0;
    // Fills up to `frames` frames (frames * channels samples) and returns
    // how many it wrote; 0 at the end of the sound. Throws MediaError when
    // the data turns out damaged beyond use.
    virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
};

}  // namespace trovex
