// Sound files built in code for the media tests: a WAVE file of 16-bit PCM
// samples and a standard MIDI file playing a few notes.
#pragma once

#include <cstdint>
#include <vector>

namespace trovex::test {

// "RIFF" "WAVE" with a PCM "fmt " chunk and the samples as given
// (interleaved when `channels` is 2).
std::vector<std::uint8_t> BuildWave(int sampleRate, int channels, const std::vector<std::int16_t>& samples);

// `seconds` of a sine tone at `hertz`, full scale / 2, mono.
std::vector<std::int16_t> SineTone(int sampleRate, double hertz, double seconds);

// A format-0 MIDI file: piano notes C, E, G, each held a quarter note at
// 120 beats a minute (half a second), then the end of the track.
std::vector<std::uint8_t> BuildMidi();

// The same music wrapped as RIFF "RMID" (its "data" chunk).
std::vector<std::uint8_t> BuildRmid();

}  // namespace trovex::test
