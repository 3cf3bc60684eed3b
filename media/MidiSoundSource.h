// A standard MIDI file (or one wrapped as RIFF "RMID") rendered offline by
// fluidsynth with a General MIDI soundfont: no audio driver and no timer,
// the music advances with the samples rendered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MediaBytes.h"
#include "SoundSource.h"

namespace trovex {

// The soundfont MIDI is rendered with: Debian's default General MIDI
// soundfont, or the first of the known ones that is installed; empty when
// there is none.
std::string GeneralMidiSoundfont();

// The standard MIDI file inside `data` (the "data" chunk of an RMID file,
// or `data` itself) after a check of its chunk structure: a header chunk
// of a known format and at least one track, every track inside the data.
// Throws MediaError naming the fault.
ByteView StandardMidiFile(ByteView data);

class MidiSoundSource : public SoundSource {
public:
    // Throws MediaError when the file is damaged or no soundfont is
    // installed. Renders stereo at `wanted`'s rate (44100 Hz when 0).
    MidiSoundSource(const MediaBytes& bytes, PcmFormat wanted);
    ~MidiSoundSource() override;

    PcmFormat Format() const override { return format_; }
    std::size_t Read(std::int16_t* out, std::size_t frames) override;

private:
    struct State;
    std::unique_ptr<State> s_;
    PcmFormat format_;
};

}  // namespace trovex
