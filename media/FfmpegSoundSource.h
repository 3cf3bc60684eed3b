// The sound of a WAVE or MP3 file or the sound track of a clip, decoded by
// FFmpeg and converted to 16-bit samples.
#pragma once

#include <memory>
#include <vector>

#include "MediaBytes.h"
#include "MediaKind.h"
#include "SoundSource.h"

namespace trovex {

class FfmpegSoundSource : public SoundSource {
public:
    // Opens the sound and decodes its first block; throws MediaError.
    FfmpegSoundSource(const MediaBytes& bytes, MediaKind kind, PcmFormat wanted);
    ~FfmpegSoundSource() override;

    PcmFormat Format() const override { return format_; }
    std::size_t Read(std::int16_t* out, std::size_t frames) override;

private:
    struct State;
    bool Refill();
    std::unique_ptr<State> s_;
    PcmFormat format_;
    std::vector<std::int16_t> buffer_;
    std::size_t bufferAt_ = 0;  // samples of buffer_ already read
};

}  // namespace trovex
