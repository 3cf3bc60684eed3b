/*
 * Turns palette-indexed frames into the bytes of an AVI file and supplies both the test clip and
 * the pictures a decoder should return for it. BuildAvi codes the frames first, as bottom-up rows
 * or as Video-1 blocks, because the headers written ahead of them need the largest coded size. It
 * then writes headers, frames and the optional index through nested RiffChunk objects over one
 * ByteWriter, so scope order decides file order. CountingClip makes frames that satisfy the
 * two-colour limit of the block coder, and ExpectedFrame maps the same indices through the palette
 * for comparison.
 */
#include "ClipBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "platform/ByteWriter.h"
#include "platform/RiffChunk.h"

namespace trovex::test {

namespace {

constexpr std::uint32_t kHasIndex = 0x10;  // avih flag
constexpr std::uint32_t kKeyFrame = 0x10;  // idx1 flag

// Frames are stored top row first, so y = 0 is the top of the picture; neither coordinate is
// range-checked.
std::uint8_t At(const PaletteClip& c, const std::vector<std::uint8_t>& f, int x, int y) {
    return f[static_cast<std::size_t>(y) * c.Width + x];
}

// DIB rows: bottom row first, each padded to 4 bytes.
std::vector<std::uint8_t> RawFrame(const PaletteClip& c, const std::vector<std::uint8_t>& f) {
    std::vector<std::uint8_t> out;
    // Rounds the width up to a multiple of 4: a width of 10 gives a stride of 12, so two zero
    // bytes follow the pixels of a row.
    int stride = (c.Width + 3) / 4 * 4;
    for (int y = c.Height - 1; y >= 0; --y) {
        for (int x = 0; x < c.Width; ++x) out.push_back(At(c, f, x, y));
        out.resize(out.size() + static_cast<std::size_t>(stride - c.Width));
    }
    return out;
}

// Video-1, 8-bit: 4 x 4 blocks from the bottom block row up, left to right.
// A block is a run of skipped blocks (0x84-0x87 in the high byte: 1 to 1023
// blocks left as they were), one colour (index, 0x80), or two colours: 16
// flag bits, the lowest for the block's bottom-left pixel, row by row
// upwards, a set bit taking the first colour; the top bit must be clear, so
// the top-right pixel always has the second colour.
std::vector<std::uint8_t> Video1Frame(const PaletteClip& c, const std::vector<std::uint8_t>& f,
                                      const std::vector<std::uint8_t>* previous) {
    // A null previous frame means a key frame: no block may be skipped then, so the result decodes
    // on its own.
    ByteWriter out;
    int skipped = 0;
    // Writes the pending run, split where it exceeds 1023 blocks. A run of 1500 becomes FF 87
    // (1023 blocks) and DD 85 (477 = 0x1DD blocks). It leaves the counter at zero, so a call with
    // nothing pending writes nothing.
    auto flushSkip = [&] {
        while (skipped > 0) {
            int n = std::min(skipped, 1023);
            out.U8(static_cast<std::uint8_t>(n & 0xFF)).U8(static_cast<std::uint8_t>(0x84 + (n >> 8)));
            skipped -= n;
        }
    };
    // Block row 0 is the top of the picture, so counting down gives the bottom-up order of the
    // format.
    for (int by = c.Height / 4 - 1; by >= 0; --by) {
        for (int bx = 0; bx < c.Width / 4; ++bx) {
            std::uint8_t px[16];  // bottom row first
            bool same = previous != nullptr;
            for (int r = 0; r < 4; ++r)
                for (int x = 0; x < 4; ++x) {
                    // r counts rows upwards inside the block while Y counts downwards in the
                    // picture. For by = 0, r = 0 reads row 3 and r = 3 reads row 0.
                    int X = bx * 4 + x, Y = by * 4 + 3 - r;
                    px[r * 4 + x] = At(c, f, X, Y);
                    if (previous && At(c, *previous, X, Y) != px[r * 4 + x]) same = false;
                }
            if (same) {
                ++skipped;
                continue;
            }
            // The run must be written before this block's own code, or the decoder would place the
            // block too early.
            flushSkip();
            // px[15] is the top-right pixel. Taking its colour as the second one keeps flag bit 15
            // clear, so the high flag byte stays below 0x80 and can't be read as a skip or
            // one-colour code.
            std::uint8_t second = px[15], first = second;
            for (std::uint8_t p : px)
                if (p != second) first = p;
            std::uint16_t flags = 0;
            // Two tasks in one pass: set the flag bits of the first colour, and reject a pixel
            // that matches neither colour. In a one-colour block no flag is set and nothing is
            // thrown.
            for (int i = 0; i < 16; ++i) {
                if (px[i] == first && first != second) flags |= static_cast<std::uint16_t>(1u << i);
                else if (px[i] != second) throw std::logic_error("a Video-1 block holds more than two colours");
            }
            if (first == second) out.U8(second).U8(0x80);
            else out.U16(flags).U8(first).U8(second);
        }
    }
    // Blocks skipped at the end of the frame are still pending here; a frame equal to its
    // predecessor consists of nothing but this run.
    flushSkip();
    return out.Take();
}

}  // namespace

// Throws std::logic_error on input it can't code. FramesPerSecond must not be zero because it is a
// divisor below, and KeyInterval must not be zero for Video-1. Palette indices in the frames are
// not checked against the palette size.
std::vector<std::uint8_t> BuildAvi(const PaletteClip& clip, const AviOptions& o) {
    if (clip.Frames.empty() || clip.Palette.empty() || clip.Palette.size() > 256)
        throw std::logic_error("a clip needs frames and a palette of 1 to 256 colours");
    bool video1 = o.Codec == AviCodec::Video1;
    // The block loops divide the sides by 4, so a remainder would leave edge pixels uncoded.
    if (video1 && (clip.Width % 4 || clip.Height % 4)) throw std::logic_error("Video-1 needs sides in multiples of 4");
    std::vector<std::vector<std::uint8_t>> coded;
    std::vector<bool> keys;
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < clip.Frames.size(); ++i) {
        // With an interval of 5, frames 0, 5 and 10 are keys. Frame 0 is a key for any interval,
        // which keeps Frames[i - 1] below from reaching before the start.
        bool key = !video1 || i % static_cast<std::size_t>(o.KeyInterval) == 0;
        coded.push_back(video1 ? Video1Frame(clip, clip.Frames[i], key ? nullptr : &clip.Frames[i - 1])
                               : RawFrame(clip, clip.Frames[i]));
        keys.push_back(key);
        largest = std::max(largest, static_cast<std::uint32_t>(coded.back().size()));
    }
    // A claimed count changes the two header fields alone; the movi list and the index still hold
    // the real frames.
    std::uint32_t frames = o.ClaimedFrames ? o.ClaimedFrames : static_cast<std::uint32_t>(coded.size());
    std::string_view handler = video1 ? "CRAM" : "DIB ";
    std::string_view chunkId = video1 ? "00dc" : "00db";
    std::uint32_t w = static_cast<std::uint32_t>(clip.Width), h = static_cast<std::uint32_t>(clip.Height);

    ByteWriter out;
    {
        RiffChunk riff(out, "RIFF", "AVI ");
        {
            RiffChunk hdrl(out, "LIST", "hdrl");
            {
                RiffChunk avih(out, "avih");
                // The first field is microseconds per frame, 100000 at 10 frames per second; the
                // second is the peak data rate in bytes per second.
                out.U32(1000000 / static_cast<std::uint32_t>(o.FramesPerSecond))
                    .U32(largest * static_cast<std::uint32_t>(o.FramesPerSecond))
                    .U32(0)
                    .U32(o.Index ? kHasIndex : 0)
                    .U32(frames)
                    .U32(0)
                    .U32(1)
                    .U32(largest)
                    .U32(w)
                    .U32(h)
                    .Fill(16);
            }
            {
                RiffChunk strl(out, "LIST", "strl");
                {
                    RiffChunk strh(out, "strh");
                    out.Bytes("vids").Bytes(handler).U32(0).U16(0).U16(0).U32(0);
                    // Scale 1 and rate FramesPerSecond express the frame rate as the fraction rate
                    // / scale.
                    out.U32(1).U32(static_cast<std::uint32_t>(o.FramesPerSecond)).U32(0).U32(frames);
                    out.U32(largest).U32(0xFFFFFFFF).U32(0).U16(0).U16(0).U16(static_cast<std::uint16_t>(w)).U16(
                        static_cast<std::uint16_t>(h));
                }
                {
                    RiffChunk strf(out, "strf");
                    out.U32(40).U32(w).U32(h).U16(1).U16(8);
                    // The explicit length of 4 matters: built from the pointer alone, the view
                    // would end at the first zero byte and the field would vanish.
                    out.Bytes(video1 ? std::string_view("CRAM") : std::string_view("\0\0\0\0", 4));
                    out.U32(static_cast<std::uint32_t>(RawFrame(clip, clip.Frames[0]).size()))
                        .U32(0)
                        .U32(0)
                        .U32(static_cast<std::uint32_t>(clip.Palette.size()))
                        .U32(0);
                    // Written in little-endian order, 0x00RRGGBB comes out as blue, green, red,
                    // zero, the order of a DIB colour table. The mask clears the reserved byte.
                    for (std::uint32_t c : clip.Palette) out.U32(c & 0xFFFFFF);
                }
            }
        }
        std::size_t moviAt;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> index;
        {
            RiffChunk movi(out, "LIST", "movi");
            // Index offsets count from the "movi" list type, four bytes back from here, so the
            // first frame's offset is 4.
            moviAt = out.Size() - 4;
            for (const auto& frame : coded) {
                // Taken before the chunk is opened, so the offset points at the chunk header,
                // while the size covers the frame data without that header.
                index.emplace_back(static_cast<std::uint32_t>(out.Size() - moviAt),
                                   static_cast<std::uint32_t>(frame.size()));
                RiffChunk dc(out, chunkId);
                out.Bytes(ByteView(frame.data(), frame.size()));
            }
        }
        if (o.Index) {
            RiffChunk idx1(out, "idx1");
            for (std::size_t i = 0; i < index.size(); ++i)
                out.Bytes(chunkId).U32(keys[i] ? kKeyFrame : 0).U32(index[i].first).U32(index[i].second);
        }
    }
    return out.Take();
}

// Width and height must be at least 4; a width below 4 would make the modulus below zero. Indices
// 0 to 5 are used out of the eight colours.
PaletteClip CountingClip(int width, int height, int frames) {
    PaletteClip c;
    c.Width = width;
    c.Height = height;
    // Entry 1, for example, is 0x24DF51: red rises by 0x24 a step, green falls by 0x20 and blue
    // wraps within its byte.
    for (std::uint32_t i = 0; i < 8; ++i) c.Palette.push_back((i * 0x24u) << 16 | (0xFF - i * 0x20u) << 8 | (i * 0x51u & 0xFF));
    const int bw = width / 4, bh = height / 4;
    for (int n = 0; n < frames; ++n) {
        std::vector<std::uint8_t> f(static_cast<std::size_t>(width) * height, 0);
        auto block = [&](int bx, int by, std::uint8_t a, std::uint8_t b) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    f[static_cast<std::size_t>(by * 4 + y) * width + bx * 4 + x] = (x + y) % 2 ? a : b;
        };
        // The moving square, over the rows above the counter.
        int travel = bw * std::max(1, bh - 1);
        // At 32 x 16 there are 8 x 4 blocks and 24 positions, so frame 25 is back at position 1.
        // Passing the same colour twice makes the block solid.
        int at = n % travel;
        block(at % bw, at / bw, 1 + n % 3, 1 + n % 3);
        // The frame number in binary, lowest bit on the left: a checkered
        // block for a set bit.
        for (int bit = 0; bit < bw && bit < 20; ++bit)
            if (n >> bit & 1) block(bit, bh - 1, 4, 5);
        c.Frames.push_back(std::move(f));
    }
    return c;
}

// Needs n within the clip and indices within the palette. Frames are already top row first, so
// pixels are copied in order without a flip.
Pixmap ExpectedFrame(const PaletteClip& clip, int n) {
    Pixmap p(clip.Width, clip.Height);
    const std::vector<std::uint8_t>& f = clip.Frames[static_cast<std::size_t>(n)];
    for (std::size_t i = 0; i < f.size(); ++i) p.Pixels[i] = 0xFF000000u | clip.Palette[f[i]];
    return p;
}

}  // namespace trovex::test
