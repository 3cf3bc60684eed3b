/*
 * Assembles small sound files in memory, so the tests need no sample files. The RIFF formats are
 * written through nested chunk objects whose scopes follow the nesting in the file, and the
 * finished bytes are taken once those objects are gone. The MIDI bytes are written once and reused
 * inside the RIFF wrapper.
 */
#include "SoundBuilder.h"

#include <cmath>
#include <numbers>

#include "platform/ByteWriter.h"
#include "platform/RiffChunk.h"

namespace trovex::test {

std::vector<std::uint8_t> BuildWave(int sampleRate, int channels, const std::vector<std::int16_t>& samples) {
    ByteWriter out;
    // Bytes per sample frame: 2 for mono, 4 for stereo. At 44100 Hz stereo the byte rate below is
    // 44100 * 4 = 176400.
    std::uint16_t align = static_cast<std::uint16_t>(2 * channels);
    {
        RiffChunk riff(out, "RIFF", "WAVE");
        {
            // The inner block ends this chunk before "data" begins.
            RiffChunk fmt(out, "fmt ");
            out.U16(1).U16(static_cast<std::uint16_t>(channels)).U32(static_cast<std::uint32_t>(sampleRate));
            out.U32(static_cast<std::uint32_t>(sampleRate) * align).U16(align).U16(16);
        }
        RiffChunk data(out, "data");
        for (std::int16_t s : samples) out.U16(static_cast<std::uint16_t>(s));
    }
    return out.Take();
}

std::vector<std::int16_t> SineTone(int sampleRate, double hertz, double seconds) {
    // The count is cut to a whole number: 8000 Hz for 0.5 seconds gives 4000 samples.
    std::vector<std::int16_t> s(static_cast<std::size_t>(sampleRate * seconds));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(16383 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / sampleRate));
    return s;
}

std::vector<std::uint8_t> BuildMidi() {
    // Track events: delta time (variable length), then the event.
    std::vector<std::uint8_t> track = {
        0x00, 0xC0, 0x00,        // program change: acoustic grand piano
        0x00, 0x90, 60, 100,     // note on C4
        0x83, 0x60, 0x80, 60, 0, // 480 ticks later: note off
        0x00, 0x90, 64, 100,     // E4
        0x83, 0x60, 0x80, 64, 0,
        0x00, 0x90, 67, 100,     // G4
        0x83, 0x60, 0x80, 67, 0,
        0x00, 0xFF, 0x2F, 0x00,  // end of track
    };
    ByteWriter out;
    // MIDI numbers are big-endian, unlike those in RIFF. The delta 0x83 0x60 in the track is 3 *
    // 128 + 96 = 480 ticks, the same quarter note as 0x01E0 in the header.
    auto be32 = [&](std::uint32_t v) { out.U8(v >> 24).U8(v >> 16 & 0xFF).U8(v >> 8 & 0xFF).U8(v & 0xFF); };
    out.Bytes("MThd");
    be32(6);
    out.U8(0).U8(0).U8(0).U8(1).U8(0x01).U8(0xE0);  // format 0, one track, 480 ticks a quarter note
    out.Bytes("MTrk");
    be32(static_cast<std::uint32_t>(track.size()));
    out.Bytes(ByteView(track.data(), track.size()));
    return out.Take();
}

std::vector<std::uint8_t> BuildRmid() {
    std::vector<std::uint8_t> smf = BuildMidi();
    ByteWriter out;
    {
        RiffChunk riff(out, "RIFF", "RMID");
        RiffChunk data(out, "data");
        out.Bytes(ByteView(smf.data(), smf.size()));
    }
    return out.Take();
}

}  // namespace trovex::test
