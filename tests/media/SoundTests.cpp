// Sounds decoded to PCM: WAVE as written, the codecs of the era through
// FFmpeg's tool, MIDI rendered with the General MIDI soundfont, damaged
// files, and playing on a machine without audio output.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>

#include "MediaFixtures.h"
#include "media/MediaError.h"
#include "media/MidiSoundSource.h"
#include "media/SoundDecoding.h"
#include "media/SoundPlayer.h"
#include "tests/support/Command.h"
#include "tests/support/SoundBuilder.h"

namespace trovex::test {
namespace {

// Root mean square of the values from `from` up to but not including `to`. The channels are
// interleaved, so both positions count single values, not stereo pairs. `to` is cut to the size,
// which makes the default mean "to the end", and an empty range gives 0 instead of a division by
// zero.
double Rms(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The message of the MediaError that decoding throws, or "(decoded)" when there was none, which
// then shows up as the text of the failed check. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        DecodeSound(Bytes(bytes));
    } catch (const MediaError& e) {
        return e.what();
    }
    return "(decoded)";
}

TEST(Sound, WaveSamplesComeBackAsWritten) {
    for (int channels : {1, 2}) {
        // For two channels the same list is read as left and right in turn. Negating the odd
        // values makes the channels differ, so swapped or mixed channels would be noticed.
        std::vector<std::int16_t> samples = SineTone(22050, 440, 0.25);
        if (channels == 2)
            for (std::size_t i = 1; i < samples.size(); i += 2) samples[i] = static_cast<std::int16_t>(-samples[i]);
        PcmSound sound = DecodeSound(Bytes(BuildWave(22050, channels, samples)));
        EXPECT_EQ(sound.Format.SampleRate, 22050);
        EXPECT_EQ(sound.Format.Channels, channels);
        EXPECT_EQ(sound.Samples, samples);
        EXPECT_FALSE(sound.Truncated);
    }
    // A longer sound is cut where asked, and says so.
    PcmSound cut = DecodeSound(Bytes(BuildWave(8000, 1, SineTone(8000, 300, 2))), 0.5);
    // Half a second of the two-second tone, at 8000 samples a second, is 4000 samples.
    EXPECT_EQ(cut.Samples.size(), 4000u);
    EXPECT_TRUE(cut.Truncated);
}

TEST(Sound, CodecsOfTheEraDecodeToTheirTone) {
    // FfmpegMake returns nothing both for a missing tool and for a failed run. With the tool
    // checked here, an empty result further down is a real failure.
    if (!HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    // Has to be written before the loop: each ffmpeg run starts inside `dir` and reads the tone by
    // this bare name.
    dir.Write("tone.wav", BuildWave(22050, 1, SineTone(22050, 440, 1.0)));
    const struct {
        const char* File;
        const char* Args;
        int Channels;
    } cases[] = {
        {"u8.wav", "-c:a pcm_u8", 1},
        {"msadpcm.wav", "-c:a adpcm_ms", 1},
        {"imaadpcm.wav", "-c:a adpcm_ima_wav", 1},
        {"alaw.wav", "-c:a pcm_alaw", 1},
        {"surround.wav", "-af 'pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0' -c:a pcm_s16le", 2},
        {"tone.mp3", "-c:a libmp3lame -b:a 64k", 1},
        {"tone.mp2", "-c:a mp2 -b:a 64k -f mp2", 1},
    };
    // The surround case spreads the mono tone over six channels and expects two back; the other
    // cases stay mono.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        std::vector<std::uint8_t> bytes = FfmpegMake(dir, std::string("-i tone.wav ") + c.Args, c.File);
        ASSERT_FALSE(bytes.empty()) << "ffmpeg cannot write " << c.File;
        PcmSound sound = DecodeSound(Bytes(bytes));
        EXPECT_EQ(sound.Format.SampleRate, 22050);
        EXPECT_EQ(sound.Format.Channels, c.Channels);
        // The sample count covers all channels, so it is divided by them before the rate. The
        // tolerance of 0.08 s, or 1764 samples a channel, leaves room for the padding that block
        // codecs and MPEG encoders add.
        double seconds = static_cast<double>(sound.Samples.size()) / c.Channels / 22050;
        EXPECT_NEAR(seconds, 1.0, 0.08);
        // The tone's level (full scale / 2 is an RMS of 11585) survives.
        EXPECT_NEAR(Rms(sound.Samples), 11585, 1500);
    }
}

TEST(Sound, AClipsSoundTrackDecodes) {
    TempDir dir;
    // The picture and the tone are two generated inputs, and -t 1 limits the written clip to one
    // second. The sine source is mono, so the length below needs no division by channels.
    std::vector<std::uint8_t> avi = FfmpegMake(
        dir, "-f lavfi -i testsrc=size=32x32:rate=10 -f lavfi -i sine=frequency=500:sample_rate=11025 -t 1 "
             "-c:v msvideo1 -c:a adpcm_ima_wav",
        "clip.avi");
    if (avi.empty()) GTEST_SKIP() << "ffmpeg cannot write the clip";
    PcmSound sound = DecodeSound(Bytes(avi));
    EXPECT_EQ(sound.Format.SampleRate, 11025);
    // ADPCM fills its last block: a little more than the second written.
    EXPECT_NEAR(static_cast<double>(sound.Samples.size()) / 11025, 1.05, 0.1);
    EXPECT_GT(Rms(sound.Samples), 1000);
    // Asked for another rate and two channels, it is converted.
    std::unique_ptr<SoundSource> source = OpenSound(Bytes(avi), {44100, 2});
    EXPECT_EQ(source->Format().SampleRate, 44100);
    EXPECT_EQ(source->Format().Channels, 2);
}

TEST(Sound, MidiIsRenderedWithTheSoundfont) {
    if (GeneralMidiSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    auto start = std::chrono::steady_clock::now();
    PcmSound midi = DecodeSound(Bytes(BuildMidi()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The arithmetic below counts on this rate and on two channels, so the test stops here if
    // either differs.
    ASSERT_EQ(midi.Format.SampleRate, 44100);
    ASSERT_EQ(midi.Format.Channels, 2);
    // Three notes of half a second, then the release of the last.
    double seconds = static_cast<double>(midi.Samples.size()) / 2 / 44100;
    EXPECT_GE(seconds, 1.5);
    EXPECT_LE(seconds, 1.5 + 3.1);
    // Half a second is 22050 stereo pairs, or 44100 values, so note 1 covers values 44100 to
    // 88199. Each note is measured alone, since one loud note could hide a silent one in an
    // overall level.
    for (int half = 0; half < 3; ++half)
        EXPECT_GT(Rms(midi.Samples, half * 44100, (half + 1) * 44100), 300) << "note " << half;
    // Wrapped as RIFF "RMID", the same music.
    PcmSound rmid = DecodeSound(Bytes(BuildRmid()));
    EXPECT_EQ(rmid.Samples.size(), midi.Samples.size());
    EXPECT_NEAR(Rms(rmid.Samples), Rms(midi.Samples), 0.02 * Rms(midi.Samples));
}

TEST(Sound, AMidiSoundStartsInSilence) {
    if (GeneralMidiSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    // Music cut off while it sounds, then a file of rests: nothing of the
    // first may ring on into the second.
    std::unique_ptr<SoundSource> loud = OpenSound(Bytes(BuildMidi()));
    std::vector<std::int16_t> block(2 * 22050);
    std::size_t got = 0;
    // Read counts in stereo pairs, hence the factor 2 in the buffer offset, and may deliver fewer
    // than asked. A return of 0 would keep the loop running forever, so it ends the test.
    while (got < 22050) {
        std::size_t n = loud->Read(block.data() + 2 * got, 22050 - got);
        ASSERT_GT(n, 0u);
        got += n;
    }
    // Without sound at this point, the silence checked later would prove nothing.
    ASSERT_GT(Rms(block), 300);
    // The first source goes away in the middle of its music, before the second is opened.
    loud.reset();
    // The division 0x01E0 is 480 ticks a quarter note, and the delta time 0x83 0x60 is 3 * 128 +
    // 96 = 480 ticks. That is one quarter note, half a second at MIDI's default tempo, which gives
    // the 22050 stereo pairs expected below.
    std::vector<std::uint8_t> rests = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,
                                       'M', 'T', 'r', 'k', 0, 0, 0, 6, 0x83, 0x60, 0xFF, 0x2F, 0x00, 0x00};
    // Offset 21 is the low byte of the track length. It becomes 5, the count of event bytes left
    // once the last zero is removed: two of delta time and three of the end-of-track event.
    rests[21] = 5;
    rests.pop_back();
    PcmSound quiet = DecodeSound(Bytes(rests));
    ASSERT_GE(quiet.Samples.size(), 2u * 22050);
    // One step of the 16-bit range in either direction still passes as silence.
    for (std::int16_t s : quiet.Samples) ASSERT_LE(std::abs(s), 1);
}

TEST(Sound, AMidiFileThatNeverEndsIsCut) {
    if (GeneralMidiSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    // The slowest tempo (16.7 s a quarter note) and a note held for the
    // longest delta time a file can write: years of music.
    std::vector<std::uint8_t> smf = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 1,
                                     'M', 'T', 'r', 'k', 0, 0, 0, 19,
                                     0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF,
                                     0x00, 0x90, 60, 100,
                                     0xFF, 0xFF, 0xFF, 0x7F, 0x80, 60, 0,
                                     0x00, 0xFF, 0x2F, 0x00};
    // The events start at offset 22, after the 14-byte header chunk and the track's own 8 bytes.
    // With 44 bytes in all the length becomes 22, which replaces the 19 written above.
    smf[21] = static_cast<std::uint8_t>(smf.size() - 22);
    auto start = std::chrono::steady_clock::now();
    // At one tick a quarter note the note is released after 268435455 * 16.8 s, some 140 years.
    // Only the limit of two seconds can end the decoding, and the clock shows that the rest is not
    // rendered first.
    PcmSound sound = DecodeSound(Bytes(smf), 2.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Two seconds of two channels at 44100 samples a second: 176400 values.
    EXPECT_EQ(sound.Samples.size(), 2u * 2 * 44100);
    EXPECT_TRUE(sound.Truncated);
}

TEST(Sound, DamagedSoundsGiveAClearError) {
    std::vector<std::uint8_t> smf = BuildMidi();
    // The track's length field still claims the five bytes that are gone.
    std::vector<std::uint8_t> cutTrack(smf.begin(), smf.end() - 5);
    std::vector<std::uint8_t> noTracks = smf;
    // Offset 11 is the low byte of the header's track count, and offset 9, changed next, that of
    // its format.
    noTracks[11] = 0;
    std::vector<std::uint8_t> format3 = smf;
    format3[9] = 3;
    // The 14 bytes are the whole header chunk, which still announces a track that never comes.
    std::vector<std::uint8_t> trackless(smf.begin(), smf.begin() + 14);
    std::vector<std::uint8_t> rmidNoData = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'R', 'M', 'I', 'D', 'L', 'I', 'S', 'T', 0, 0, 0, 0};
    std::vector<std::uint8_t> wave = BuildWave(8000, 1, SineTone(8000, 300, 0.1));
    std::vector<std::uint8_t> noChannels = wave;
    // Offset 22 is the low byte of the channel count in the WAVE format chunk.
    noChannels[22] = 0;
    // The format chunk's data runs from offset 20 to 35, so a cut at 30 falls inside it.
    std::vector<std::uint8_t> waveHead(wave.begin(), wave.begin() + 30);
    // Valid chunks, but the track's last event lacks its delta time: its
    // bytes read as a time that runs past the track.
    std::vector<std::uint8_t> badEvents = smf;
    badEvents.resize(badEvents.size() - 4);
    badEvents.push_back(0xFF);
    badEvents.push_back(0x2F);
    // Four bytes went and two came, so the track length drops by 2. Otherwise the file would fail
    // as a track cut short, which is a different case.
    badEvents[21] = static_cast<std::uint8_t>(badEvents[21] - 2);

    const struct {
        const char* Case;
        std::vector<std::uint8_t> Bytes;
        const char* Says;
    } cases[] = {
        {"MIDI track cut short", cutTrack, "cut short"},
        {"MIDI events cut short", badEvents, "MIDI file is damaged"},
        {"MIDI without tracks", noTracks, "header is damaged"},
        {"MIDI format 3", format3, "format 3"},
        {"MIDI header alone", trackless, "no track"},
        {"RMID without data", rmidNoData, "no \"data\" chunk"},
        {"WAVE of no channels", noChannels, "WAVE sound"},
        {"WAVE cut in its header", waveHead, "WAVE sound"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "Not a sound"},
    };
    for (const auto& c : cases) {
        std::string error = ErrorOf(c.Bytes);
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Case << ": " << error;
    }
    // A WAVE cut in its samples plays what it has.
    std::vector<std::uint8_t> half(wave.begin(), wave.begin() + 44 + 800);
    // The 800 bytes after the 44-byte header are 400 samples of 16 bits, half of the 800 samples
    // written.
    EXPECT_EQ(DecodeSound(Bytes(half)).Samples.size(), 400u);
}

TEST(SoundPlayer, NoAudioOutputIsANormalState) {
    // QCoreApplication keeps using argc and argv as long as it lives, so they are declared before
    // it and destroyed after it.
    int argc = 1;
    char name[] = "media_tests";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    // Qt allows one application object in a process, so one is made only if none exists. Declared
    // ahead of the player, it also outlives it.
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    SoundPlayer player;
    std::vector<SoundPlayer::State> seen;
    // Connected before Play, so that a state reported during that call is recorded too.
    QObject::connect(&player, &SoundPlayer::StateChanged, [&](SoundPlayer::State s) { seen.push_back(s); });
    std::vector<std::uint8_t> wave = BuildWave(22050, 1, SineTone(22050, 440, 0.2));
    SoundPlayer::State state = player.Play(Bytes(wave));
    EXPECT_EQ(state, player.GetState());
    // The machine decides which branch runs. Without a device the result is exact: NoOutput,
    // reported once and with no other state before it. With a device NoOutput is accepted as well,
    // since a listed output may still fail to open.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_EQ(state, SoundPlayer::State::NoOutput);
        EXPECT_EQ(seen, std::vector<SoundPlayer::State>{SoundPlayer::State::NoOutput});
    } else {
        EXPECT_TRUE(state == SoundPlayer::State::Playing || state == SoundPlayer::State::NoOutput);
    }
    // Called whether or not anything is playing, so stopping must also work in the NoOutput state.
    player.Stop();
    EXPECT_NE(player.GetState(), SoundPlayer::State::Playing);
    // Damaged data is an error, output or not.
    EXPECT_THROW(player.Play(Bytes({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'})), MediaError);
}

}  // namespace
}  // namespace trovex::test
