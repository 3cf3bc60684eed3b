// A clip (AVI, QuickTime, MPEG) opened for frame-exact access: its frame
// count is the frames its stream really carries, not what its header
// claims, and frame n is the picture a player shows at frame n, reached by
// seeking to the key frame before it and decoding forward. Stepping forward
// one frame at a time (playing, exporting) decodes each frame once; memory
// stays flat in the number of frames.
#pragma once

#include <memory>
#include <string>

#include "MediaBytes.h"
#include "MediaKind.h"
#include "platform/Pixmap.h"

namespace trovex {

class ClipDecoder {
public:
    // Opens the clip and decodes its first frame; throws MediaError when the
    // bytes are no clip, its headers are damaged, its codec is not one of
    // the era's, it is too large, or its first frame does not decode.
    explicit ClipDecoder(MediaBytes bytes);
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    MediaKind Kind() const;
    const MediaBytes& Bytes() const;
    int Width() const;
    int Height() const;
    int FrameCount() const;
    // Frames a second the clip plays at; its header's rate when that is
    // plausible.
    double FramesPerSecond() const;
    // When frame n is shown, in seconds after the first frame. A frame that
    // repeats the picture before it (an empty chunk) leaves a gap.
    double FrameTime(int n) const;
    // The video codec's name ("Microsoft RLE", "Cinepak" ...).
    std::string CodecName() const;
    // The clip carries sound that the media layer decodes.
    bool HasSound() const;

    // Frame n (0 <= n < FrameCount()) as an opaque picture of the clip's
    // size. A frame that does not decode shows the picture before it, as a
    // player would. Throws MediaError for n out of range.
    const Pixmap& Frame(int n);
    // The index of the frame Frame() returned last.
    int Position() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace trovex
