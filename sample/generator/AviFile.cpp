/*
 * Builds a whole AVI clip in memory in two passes. Every frame is coded first, because the
 * headers, which precede the frame data, need the largest coded size. Then headers, frames and
 * index go into one ByteWriter, each RiffChunk in a block of its own so that the blocks nest as
 * the chunks do. The offsets and sizes noted while the frames are written become the index at the
 * end.
 */
#include "AviFile.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "BmpFile.h"
#include "platform/ByteWriter.h"
#include "platform/RiffChunk.h"

namespace trovex::sample {

namespace {

constexpr std::uint32_t kHasIndex = 0x10;  // avih: the file ends with an idx1 index
constexpr std::uint32_t kKeyFrame = 0x10;  // idx1: the chunk is a key frame

}  // namespace

// `framesPerSecond` and `keyInterval` both serve as divisors, so neither may be zero. An empty
// list or a frame of another size throws std::logic_error before any output is written.
std::vector<std::uint8_t> EncodeRle8Avi(const std::vector<IndexedImage>& frames, int framesPerSecond,
                                        int keyInterval) {
    if (frames.empty()) throw std::logic_error("a clip needs frames");
    const IndexedImage& first = frames.front();
    std::vector<std::vector<std::uint8_t>> coded;
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const IndexedImage& frame = frames[i];
        if (frame.Width != first.Width || frame.Height != first.Height)
            throw std::logic_error("frame size differs");
        // With an interval of 10, frames 0, 10 and 20 are key frames. Frame 0 is one at any
        // interval, so `i - 1` never reaches below the first frame.
        bool key = i % keyInterval == 0;
        coded.push_back(EncodeRle8(frame, key ? nullptr : &frames[i - 1]));
        largest = std::max(largest, static_cast<std::uint32_t>(coded.back().size()));
    }
    std::uint32_t count = static_cast<std::uint32_t>(frames.size());
    // The 8 bytes are a chunk's identifier and size field: a largest frame of 1000 bytes gives
    // 1008.
    std::uint32_t bufferSize = largest + 8;

    ByteWriter out;
    {
        RiffChunk riff(out, "RIFF", "AVI ");
        {
            RiffChunk hdrl(out, "LIST", "hdrl");
            {
                RiffChunk avih(out, "avih");
                // Integer division drops the fraction: 15 frames a second give 66666. The stream
                // header below holds the exact rate.
                out.U32(1000000 / framesPerSecond)      // microseconds per frame
                    .U32(bufferSize * framesPerSecond)  // maximum bytes per second
                    .U32(0)                             // padding granularity
                    .U32(kHasIndex)
                    .U32(count)  // total frames
                    .U32(0)      // initial frames
                    .U32(1)      // streams
                    .U32(bufferSize)
                    .U32(static_cast<std::uint32_t>(first.Width))
                    .U32(static_cast<std::uint32_t>(first.Height))
                    .Fill(16);
            }
            {
                RiffChunk strl(out, "LIST", "strl");
                {
                    RiffChunk strh(out, "strh");
                    out.Bytes("vids")
                        .Bytes("mrle")  // Microsoft RLE
                        .U32(0)         // flags
                        .U16(0)         // priority
                        .U16(0)         // language
                        .U32(0)         // initial frames
                        .U32(1)         // scale
                        .U32(static_cast<std::uint32_t>(
                            framesPerSecond))  // rate: rate / scale frames a second
                        .U32(0)                // start
                        .U32(count)            // length in frames
                        .U32(bufferSize)
                        .U32(0xFFFFFFFF)  // quality: the codec's default
                        .U32(0)           // sample size: varies
                        .U16(0)
                        .U16(0)
                        .U16(static_cast<std::uint16_t>(first.Width))
                        .U16(static_cast<std::uint16_t>(first.Height));
                }
                {
                    RiffChunk strf(out, "strf");
                    // The size of the first frame uncoded, with rows padded to four bytes: 65 x 64
                    // pixels take 68 * 64 = 4352 bytes.
                    std::uint32_t fullSize = static_cast<std::uint32_t>(PackRows(first).size());
                    WriteInfoHeader(out, first, first.Height, Compression::Rle8, fullSize, 0);
                    WritePalette(out, first);
                }
            }
        }
        std::size_t moviAt;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> index;  // offset from "movi", size
        {
            RiffChunk movi(out, "LIST", "movi");
            // The position of the letters "movi", from which the index counts; the first frame's
            // offset is therefore 4.
            moviAt = out.Size() - 4;
            for (const auto& frame : coded) {
                // Noted before the chunk is opened, so the offset leads to the chunk's header,
                // while the size counts the coded bytes alone.
                index.emplace_back(static_cast<std::uint32_t>(out.Size() - moviAt),
                                   static_cast<std::uint32_t>(frame.size()));
                RiffChunk dc(out, "00dc");
                out.Bytes(ByteView(frame.data(), frame.size()));
            }
        }
        {
            RiffChunk idx1(out, "idx1");
            // The key test must stay the same as in the coding loop, or the flags would not match
            // the frames.
            for (std::size_t i = 0; i < index.size(); ++i)
                out.Bytes("00dc")
                    .U32(i % keyInterval == 0 ? kKeyFrame : 0)
                    .U32(index[i].first)
                    .U32(index[i].second);
        }
    }
    return out.Take();
}

}  // namespace trovex::sample
