// Limits the media layer applies to clips and sounds. Clips come out of
// arbitrary executables, so their headers may claim anything; each limit is
// far above what the clips and sounds of Windows programs hold.
#pragma once

#include <cstdint>

namespace trovex {

// A side of 4096 and 8.8 Mi pixels (4096 x 2160) leave room for any clip of
// the era (rarely above 640 x 480) and keep one decoded frame below 36 MiB.
inline constexpr int kMaxClipSide = 4096;
inline constexpr std::int64_t kMaxClipPixels = std::int64_t{4096} * 2160;

// Four hours at 25 frames a second. The frame table costs a few bytes per
// frame; a stream of millions of tiny packets is damaged or hostile.
inline constexpr int kMaxClipFrames = 360000;

// Sounds decoded whole into memory (DecodeSound) stop here; half an hour of
// CD-quality stereo is 300 MiB. A MIDI file whose tempo events stretch it
// without end is cut at the same length when it is played.
inline constexpr double kMaxSoundSeconds = 30 * 60;

// Sample rates outside this range are no real recording.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;

// Frame rates a clip is played at; a header's rate outside them is damaged.
inline constexpr double kMinFramesPerSecond = 0.1;
inline constexpr double kMaxFramesPerSecond = 120;

}  // namespace trovex
