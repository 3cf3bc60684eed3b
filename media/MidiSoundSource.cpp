#include "MidiSoundSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <fluidsynth.h>

#include "MediaError.h"
#include "MediaLimits.h"

namespace trovex {

namespace {

constexpr int kDefaultRate = 44100;
// After the last event, notes still sound while they are released; the
// rendering goes on until a block is silent, for at most this long.
constexpr double kMaxTailSeconds = 3;
// A MIDI file has a track per part of its music; a header that claims more
// than this is damaged.
constexpr int kMaxTracks = 1024;
// Frames rendered at a time; the tail ends with the first silent block.
constexpr std::size_t kBlock = 4096;
// fluidsynth's default gain (0.2) leaves General MIDI music some 40 dB
// below full scale, far quieter than the WAVE sounds beside it.
constexpr double kGain = 0.5;

// fluidsynth reports a file it cannot read only in its log; the first of
// its errors since the last clear is kept for the message.
thread_local std::string lastError;

void KeepError(int, const char* message, void*) {
    if (lastError.empty() && message) lastError = message;
}

void QuietFluidsynth() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, nullptr, nullptr);
        for (int level : {FLUID_PANIC, FLUID_ERR}) fluid_set_log_function(level, KeepError, nullptr);
    });
}

std::uint32_t Be32(ByteView d, std::size_t at) {
    return (std::uint32_t{d.U8(at)} << 24) | (std::uint32_t{d.U8(at + 1)} << 16) | (std::uint32_t{d.U8(at + 2)} << 8) |
           d.U8(at + 3);
}

bool Id(ByteView d, std::size_t at, const char* id) { return d.Contains(at, 4) && std::memcmp(d.Data() + at, id, 4) == 0; }

}  // namespace

std::string GeneralMidiSoundfont() {
    static const char* const kCandidates[] = {
        "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2"};
    for (const char* path : kCandidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

ByteView StandardMidiFile(ByteView data) {
    ByteView smf = data;
    if (Id(data, 0, "RIFF")) {
        // RIFF "RMID": the MIDI file is the "data" chunk.
        smf = {};
        std::uint64_t at = 12;
        while (data.Contains(at, 8)) {
            std::uint64_t size = data.U32(static_cast<std::size_t>(at + 4));
            if (Id(data, static_cast<std::size_t>(at), "data")) {
                smf = data.Clip(at + 8, size);
                break;
            }
            at += 8 + size + (size & 1);
        }
        if (smf.Empty()) throw MediaError("The RIFF MIDI file has no \"data\" chunk.");
    }
    if (!Id(smf, 0, "MThd") || !smf.Contains(0, 14) || Be32(smf, 4) < 6)
        throw MediaError("The MIDI file has no valid header chunk.");
    int format = (smf.U8(8) << 8) | smf.U8(9);
    int tracks = (smf.U8(10) << 8) | smf.U8(11);
    int division = (smf.U8(12) << 8) | smf.U8(13);
    if (format > 2 || tracks == 0 || tracks > kMaxTracks || division == 0)
        throw MediaError("The MIDI file's header is damaged (format " + std::to_string(format) + ", " +
                         std::to_string(tracks) + " tracks).");
    std::uint64_t at = 8 + std::uint64_t{Be32(smf, 4)};
    int found = 0;
    while (smf.Contains(at, 8)) {
        std::uint64_t size = Be32(smf, static_cast<std::size_t>(at + 4));
        if (!smf.Contains(at + 8, size))
            throw MediaError("The MIDI file is cut short: a chunk of " + std::to_string(size) + " bytes runs past its end.");
        if (Id(smf, static_cast<std::size_t>(at), "MTrk")) ++found;
        at += 8 + size;
    }
    if (found == 0) throw MediaError("The MIDI file holds no track.");
    return smf;
}

namespace {

// A synthesizer with the soundfont loaded. Loading the soundfont takes a
// quarter of a second, so the last synthesizer is kept for the next MIDI
// sound (reset to its power-on state in between).
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int rate = 0;
    std::string soundfont;

    ~Synth() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

std::mutex idleMutex;
// Never destroyed: the program may end while fluidsynth still runs.
std::unique_ptr<Synth>* idleSynth = new std::unique_ptr<Synth>;

std::unique_ptr<Synth> TakeSynth(int rate, const std::string& soundfont) {
    {
        std::lock_guard<std::mutex> lock(idleMutex);
        if (*idleSynth && (*idleSynth)->rate == rate && (*idleSynth)->soundfont == soundfont) return std::move(*idleSynth);
    }
    auto s = std::make_unique<Synth>();
    s->rate = rate;
    s->soundfont = soundfont;
    s->settings = new_fluid_settings();
    if (!s->settings) throw MediaError("The MIDI synthesizer cannot start.");
    fluid_settings_setnum(s->settings, "synth.sample-rate", rate);
    // The player's clock is the rendered samples, not the wall clock: the
    // music is rendered as fast as it is read.
    fluid_settings_setstr(s->settings, "player.timing-source", "sample");
    fluid_settings_setint(s->settings, "synth.lock-memory", 0);
    fluid_settings_setint(s->settings, "synth.cpu-cores", 1);
    fluid_settings_setnum(s->settings, "synth.gain", kGain);
    s->synth = new_fluid_synth(s->settings);
    if (!s->synth) throw MediaError("The MIDI synthesizer cannot start.");
    if (fluid_synth_sfload(s->synth, soundfont.c_str(), 1) == FLUID_FAILED)
        throw MediaError("The soundfont " + soundfont + " cannot be loaded.");
    return s;
}

// The reset releases the notes still sounding, and the reverb rings on:
// the synthesizer is rendered into silence before the next sound may use
// it, or dropped when it will not fall silent.
void GiveBackSynth(std::unique_ptr<Synth> s) {
    fluid_synth_system_reset(s->synth);
    std::vector<float> left(kBlock), right(kBlock);
    constexpr float kSilent = 0.5f / 32767;
    const std::size_t maxBlocks = static_cast<std::size_t>(kMaxTailSeconds * s->rate) / kBlock + 1;
    for (std::size_t block = 0;; ++block) {
        if (block == maxBlocks) return;
        fluid_synth_write_float(s->synth, static_cast<int>(kBlock), left.data(), 0, 1, right.data(), 0, 1);
        auto loud = [&](float v) { return std::fabs(v) >= kSilent; };
        if (std::none_of(left.begin(), left.end(), loud) && std::none_of(right.begin(), right.end(), loud)) break;
    }
    std::lock_guard<std::mutex> lock(idleMutex);
    *idleSynth = std::move(s);
}

}  // namespace

struct MidiSoundSource::State {
    MediaBytes bytes;
    std::unique_ptr<Synth> synth;
    fluid_player_t* player = nullptr;
    std::uint64_t rendered = 0, limit = 0, tailLimit = 0, tail = 0;
    bool finished = false;
    std::vector<float> left, right;
    // The block rendered when opening, handed out first.
    std::vector<std::int16_t> first;
    std::size_t firstAt = SIZE_MAX;

    ~State() {
        if (player) {
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        if (synth) GiveBackSynth(std::move(synth));
    }
};

MidiSoundSource::MidiSoundSource(const MediaBytes& bytes, PcmFormat wanted) : s_(std::make_unique<State>()) {
    QuietFluidsynth();
    State& s = *s_;
    s.bytes = bytes;
    ByteView smf = StandardMidiFile(bytes.View());
    std::string soundfont = GeneralMidiSoundfont();
    if (soundfont.empty())
        throw MediaError("No General MIDI soundfont is installed (Debian package timgm6mb-soundfont).");
    format_.SampleRate = wanted.SampleRate > 0 ? wanted.SampleRate : kDefaultRate;
    format_.Channels = 2;
    if (format_.SampleRate < kMinSampleRate || format_.SampleRate > kMaxSampleRate)
        throw MediaError("A sample rate of " + std::to_string(format_.SampleRate) + " Hz cannot be played.");

    s.synth = TakeSynth(format_.SampleRate, soundfont);
    s.player = new_fluid_player(s.synth->synth);
    lastError.clear();
    if (!s.player || fluid_player_add_mem(s.player, smf.Data(), smf.Size()) != FLUID_OK ||
        fluid_player_play(s.player) != FLUID_OK)
        throw MediaError("The MIDI file cannot be played.");
    s.limit = static_cast<std::uint64_t>(kMaxSoundSeconds * format_.SampleRate);
    s.tailLimit = static_cast<std::uint64_t>(kMaxTailSeconds * format_.SampleRate);
    // The player reads the events when it starts: render the first block
    // now, so that events it cannot read are an error here.
    s.first.resize(2 * kBlock);
    s.first.resize(2 * Read(s.first.data(), kBlock));
    if (fluid_player_get_status(s.player) == FLUID_PLAYER_DONE && fluid_player_get_total_ticks(s.player) <= 0 &&
        !lastError.empty())
        throw MediaError("The MIDI file is damaged: " + lastError + ".");
    s.firstAt = 0;
}

MidiSoundSource::~MidiSoundSource() = default;

std::size_t MidiSoundSource::Read(std::int16_t* out, std::size_t frames) {
    State& s = *s_;
    if (s.firstAt < s.first.size()) {
        std::size_t n = std::min(frames, (s.first.size() - s.firstAt) / 2);
        std::copy_n(s.first.data() + s.firstAt, 2 * n, out);
        s.firstAt += 2 * n;
        return n;
    }
    if (s.finished || frames == 0) return 0;
    // The music ends at its last tick; the player itself reports the end
    // only seconds later.
    int total = fluid_player_get_total_ticks(s.player);
    bool playing = fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING &&
                   (total <= 0 || fluid_player_get_current_tick(s.player) < total);
    std::uint64_t left = playing ? s.limit - s.rendered : s.tailLimit - s.tail;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::min<std::uint64_t>(frames, left)), kBlock);
    if (n == 0) {
        s.finished = true;
        return 0;
    }
    s.left.resize(n);
    s.right.resize(n);
    fluid_synth_write_float(s.synth->synth, static_cast<int>(n), s.left.data(), 0, 1, s.right.data(), 0, 1);
    bool silent = true;
    for (std::size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 2; ++c) {
            float v = (c ? s.right : s.left)[i] * 32767.0f;
            std::int16_t sample = static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f)));
            out[2 * i + static_cast<std::size_t>(c)] = sample;
            silent &= sample == 0;
        }
    }
    if (playing) {
        s.rendered += n;
    } else {
        s.tail += n;
        if (silent) s.finished = true;
    }
    return n;
}

}  // namespace trovex
