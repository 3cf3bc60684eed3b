// Clip and sound bytes through the media layer: the clip decoder (every
// frame of a short clip, then jumps back and forth) and the sound decoders
// (the first two seconds). Frames must have the clip's size and be opaque.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "media/ClipDecoder.h"
#include "media/MediaError.h"
#include "media/SoundDecoding.h"

using namespace trovex;

namespace {

// Bounds that keep one input fast: a long clip is sampled, not played.
constexpr int kMaxSequentialFrames = 48;
constexpr std::size_t kMaxSoundFrames = 2 * 44100;

void Check(const ClipDecoder& clip, const Pixmap& frame) {
    if (frame.Width != clip.Width() || frame.Height != clip.Height() ||
        frame.Pixels.size() != static_cast<std::size_t>(frame.Width) * frame.Height)
        std::abort();
    for (std::uint32_t px : frame.Pixels)
        if ((px >> 24) != 0xFF) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MediaBytes bytes = MediaBytes::Copy(ByteView(data, size));
    try {
        ClipDecoder clip(bytes);
        int n = clip.FrameCount();
        if (n <= 0) std::abort();
        for (int i = 0; i < std::min(n, kMaxSequentialFrames); ++i) Check(clip, clip.Frame(i));
        for (int i : {n - 1, n / 2, 0, n / 3}) Check(clip, clip.Frame(i));
    } catch (const MediaError&) {
    }
    try {
        std::unique_ptr<SoundSource> sound = OpenSound(bytes);
        PcmFormat format = sound->Format();
        if (format.Channels < 1 || format.Channels > 2) std::abort();
        std::int16_t block[2 * 4096];
        std::size_t total = 0, got;
        while (total < kMaxSoundFrames && (got = sound->Read(block, 4096)) > 0) {
            if (got > 4096) std::abort();
            total += got;
        }
    } catch (const MediaError&) {
    }
    return 0;
}
