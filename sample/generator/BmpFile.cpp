#include "BmpFile.h"

#include <algorithm>
#include <stdexcept>

namespace trovex::sample {

namespace {

std::size_t RowBytes(int width, int bits) { return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4; }

// The palette size field: 0 stands for as many entries as the bit depth
// allows, the usual way to write a full palette; a shorter one gives its count.
std::uint32_t ColoursUsed(const IndexedImage& image) {
    return image.Palette.size() == (std::size_t{1} << image.Bits)
               ? 0
               : static_cast<std::uint32_t>(image.Palette.size());
}

}  // namespace

std::vector<std::uint8_t> PackRows(const IndexedImage& image) {
    std::size_t stride = RowBytes(image.Width, image.Bits);
    std::vector<std::uint8_t> out(stride * image.Height, 0);
    for (int y = 0; y < image.Height; ++y) {
        std::uint8_t* row = &out[stride * (image.Height - 1 - y)];
        for (int x = 0; x < image.Width; ++x) {
            std::uint8_t v = image.At(x, y);
            switch (image.Bits) {
            case 8:
                row[x] = v;
                break;
            case 4:
                row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? v & 0x0F : v << 4);
                break;
            case 1:
                row[x / 8] |= static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
                break;
            default:
                throw std::logic_error("unsupported bit depth");
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> PackMask(const IndexedImage& image) {
    std::size_t stride = RowBytes(image.Width, 1);
    std::vector<std::uint8_t> out(stride * image.Height, 0);
    for (int y = 0; y < image.Height; ++y) {
        std::uint8_t* row = &out[stride * (image.Height - 1 - y)];
        for (int x = 0; x < image.Width; ++x)
            if (image.IsTransparent(x, y)) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return out;
}

namespace {

void EncodeRle8Row(const std::uint8_t* row, int w, std::vector<std::uint8_t>& out) {
    auto runAt = [&](int i) {
        int n = 1;
        while (i + n < w && n < 255 && row[i + n] == row[i]) ++n;
        return n;
    };
    int i = 0;
    while (i < w) {
        int run = runAt(i);
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // Gather single pixels until the next repetition.
        int j = i;
        while (j < w && j - i < 255 && (j == i || runAt(j) < 2)) ++j;
        int n = j - i;
        if (n >= 3) {
            // Absolute mode: counts below 3 would read as escapes.
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(n));
            out.insert(out.end(), row + i, row + j);
            if (n % 2) out.push_back(0);  // each stretch ends on a 16-bit boundary
        } else {
            for (int k = i; k < j; ++k) {
                out.push_back(1);
                out.push_back(row[k]);
            }
        }
        i = j;
    }
}

// Moves from the start of a row `rows` rows up: one end-of-line per row, or
// a delta escape (right 0, up n) when that is shorter.
void SkipRows(int rows, std::vector<std::uint8_t>& out) {
    while (rows > 0) {
        if (rows <= 2) {
            for (int k = 0; k < rows; ++k) out.insert(out.end(), {0, 0});
            return;
        }
        int step = rows < 255 ? rows : 255;
        out.insert(out.end(), {0, 2, 0, static_cast<std::uint8_t>(step)});
        rows -= step;
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeRle8(const IndexedImage& image, const IndexedImage* previous) {
    if (image.Bits != 8) throw std::logic_error("RLE8 needs 8 bits per pixel");
    if (previous && (previous->Width != image.Width || previous->Height != image.Height))
        throw std::logic_error("delta frame of another size");
    std::vector<std::uint8_t> out;
    const int w = image.Width;
    int unchanged = 0;  // rows passed over since the last one written
    bool ended = false;
    for (int y = image.Height - 1; y >= 0; --y) {
        const std::uint8_t* row = &image.Pixels[static_cast<std::size_t>(y) * w];
        if (previous && std::equal(row, row + w, &previous->Pixels[static_cast<std::size_t>(y) * w])) {
            ++unchanged;
            continue;
        }
        SkipRows(unchanged, out);
        unchanged = 0;
        EncodeRle8Row(row, w, out);
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);  // end of line, or end of bitmap after the top row
        ended = y == 0;
    }
    // Unchanged rows at the top: nothing more to draw.
    if (!ended) out.insert(out.end(), {0, 1});
    return out;
}

void WriteInfoHeader(ByteWriter& out, const IndexedImage& image, int storedHeight, Compression compression,
                     std::uint32_t imageSize, std::uint32_t pixelsPerMetre) {
    out.U32(40)
        .U32(static_cast<std::uint32_t>(image.Width))
        .U32(static_cast<std::uint32_t>(storedHeight))
        .U16(1)
        .U16(static_cast<std::uint16_t>(image.Bits))
        .U32(static_cast<std::uint32_t>(compression))
        .U32(imageSize)
        .U32(pixelsPerMetre)
        .U32(pixelsPerMetre)
        .U32(ColoursUsed(image))
        .U32(0);
}

void WritePalette(ByteWriter& out, const IndexedImage& image) {
    for (std::uint32_t rgb : image.Palette)
        out.U8(rgb & 0xFF).U8((rgb >> 8) & 0xFF).U8((rgb >> 16) & 0xFF).U8(0);
}

std::vector<std::uint8_t> EncodeBmpFile(const IndexedImage& image, Compression compression) {
    std::vector<std::uint8_t> bits = compression == Compression::Rle8 ? EncodeRle8(image) : PackRows(image);
    std::uint32_t bitsOffset = 14 + 40 + 4 * static_cast<std::uint32_t>(image.Palette.size());
    ByteWriter out;
    out.Bytes("BM").U32(bitsOffset + static_cast<std::uint32_t>(bits.size())).U16(0).U16(0).U32(bitsOffset);
    // 2835 pixels per metre: 72 dots per inch, what paint programs write.
    WriteInfoHeader(out, image, image.Height, compression, static_cast<std::uint32_t>(bits.size()), 2835);
    WritePalette(out, image);
    out.Bytes(ByteView(bits.data(), bits.size()));
    return out.Take();
}

}  // namespace trovex::sample
