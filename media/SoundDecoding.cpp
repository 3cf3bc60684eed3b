/*
 * Picks the decoder for a sound from its first bytes, and can read the resulting source whole into
 * memory up to a time limit.
 */
#include "SoundDecoding.h"

#include "FfmpegSoundSource.h"
#include "MediaError.h"
#include "MidiSoundSource.h"

namespace trovex {

std::unique_ptr<SoundSource> OpenSound(const MediaBytes& bytes, PcmFormat wanted) {
    MediaKind kind = MediaKindOf(bytes.View());
    if (kind == MediaKind::Midi) return std::make_unique<MidiSoundSource>(bytes, wanted);
    if (kind == MediaKind::None) throw MediaError("Not a sound: the data is no WAVE, MP3, MIDI or clip file.");
    return std::make_unique<FfmpegSoundSource>(bytes, kind, wanted);
}

PcmSound DecodeSound(const MediaBytes& bytes, double maxSeconds) {
    std::unique_ptr<SoundSource> source = OpenSound(bytes);
    PcmSound sound;
    sound.Format = source->Format();
    const std::size_t channels = static_cast<std::size_t>(sound.Format.Channels);
    const std::size_t limit = static_cast<std::size_t>(maxSeconds * sound.Format.SampleRate);
    constexpr std::size_t kBlock = 16384;
    std::size_t frames = 0;
    while (frames < limit) {
        std::size_t want = std::min(kBlock, limit - frames);
        sound.Samples.resize((frames + want) * channels);
        std::size_t got = source->Read(sound.Samples.data() + frames * channels, want);
        frames += got;
        // A source may return fewer frames than asked before its end, as MidiSoundSource does with
        // its 4096-frame blocks, so only 0 stops the loop.
        if (got == 0) break;
    }
    sound.Samples.resize(frames * channels);
    // Reaching the limit does not tell whether sound was left, so one more frame is tried. Two
    // samples hold it, as both sources give at most two channels.
    if (frames >= limit) {
        std::int16_t probe[2];
        sound.Truncated = source->Read(probe, 1) > 0;
    }
    return sound;
}

}  // namespace trovex
