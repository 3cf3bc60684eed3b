// Writes the seeds of fuzz_pictures into a folder: small pictures of every
// format its decoders read, made by Trovex's own encoders (BMP, PNG, JPEG)
// or laid out here byte by byte (palette bitmaps, icon images, an .ICO
// file). Seeds in valid shapes let the fuzzer reach the decoders' inner
// paths at once instead of stopping at the first header check.
//
//   picture_seeds FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ByteWriter.h"
#include "platform/Pictures.h"

using namespace trovex;

namespace {

using Bytes = std::vector<std::uint8_t>;

bool Write(const std::string& folder, const char* name, const Bytes& bytes) {
    std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A picture with every pixel different, half of it translucent.
Pixmap Gradient(int width, int height, bool alpha) {
    Pixmap p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = alpha && x >= width / 2 ? 0x80u : 0xFFu;
            p.Pixels[static_cast<std::size_t>(y * width + x)] =
                a << 24 | std::uint32_t(x * 255 / width) << 16 | std::uint32_t(y * 255 / height) << 8 | 0x40u;
        }
    return p;
}

// A bitmap header (40 bytes) without file header.
void InfoHeader(ByteWriter& w, int width, int height, int bits, std::uint32_t compression, std::uint32_t colours) {
    w.U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(height)).U16(1);
    w.U16(static_cast<std::uint16_t>(bits)).U32(compression).U32(0).U32(0).U32(0).U32(colours).U32(0);
}

// An 8 x 4 bitmap with a 16-colour palette, `bits` 4 or 8, optionally RLE
// compressed; without the 14-byte file header.
Bytes PaletteDib(int bits, bool rle) {
    ByteWriter w;
    InfoHeader(w, 8, 4, bits, rle ? (bits == 8 ? 1u : 2u) : 0u, 16);
    for (std::uint32_t c = 0; c < 16; ++c) w.U32(c * 0x111111u);
    for (int row = 0; row < 4; ++row) {
        if (rle) {
            // An encoded run of 8 pixels, then the end of the line.
            w.U8(8).U8(static_cast<std::uint8_t>(bits == 8 ? row * 3 : (row << 4) | (row + 1)));
            w.U8(0).U8(0);
        } else if (bits == 8) {
            for (int x = 0; x < 8; ++x) w.U8(static_cast<std::uint8_t>((x + row) & 15));
        } else {
            for (int x = 0; x < 4; ++x) w.U8(static_cast<std::uint8_t>((x + row) << 4 | (x + row + 1)));
        }
    }
    if (rle) w.U8(0).U8(1);  // end of the bitmap
    return w.Take();
}

Bytes WithFileHeader(const Bytes& dib) {
    ByteWriter w;
    w.U8('B').U8('M').U32(static_cast<std::uint32_t>(14 + dib.size())).U32(0);
    w.U32(14 + DibBitsOffset(ByteView(dib.data(), dib.size())));
    w.Bytes(ByteView(dib.data(), dib.size()));
    return w.Take();
}

// A 16 x 16 icon image: 32-bit colour with alpha, then the AND mask; its
// header gives twice the height (image and mask).
Bytes IconImage() {
    ByteWriter w;
    InfoHeader(w, 16, 32, 32, 0, 0);
    Pixmap p = Gradient(16, 16, true);
    for (int y = 15; y >= 0; --y)
        for (int x = 0; x < 16; ++x) w.U32(p.Pixels[static_cast<std::size_t>(y * 16 + x)]);
    for (int y = 0; y < 16; ++y) w.U32(y % 2 ? 0x0000FFFFu : 0);
    return w.Take();
}

// An .ICO file of one image.
Bytes IconFile(const Bytes& image, int width, int height, int bits) {
    ByteWriter w;
    w.U16(0).U16(1).U16(1);
    w.U8(static_cast<std::uint8_t>(width)).U8(static_cast<std::uint8_t>(height)).U8(0).U8(0);
    w.U16(1).U16(static_cast<std::uint16_t>(bits)).U32(static_cast<std::uint32_t>(image.size())).U32(22);
    w.Bytes(ByteView(image.data(), image.size()));
    return w.Take();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: picture_seeds FOLDER\n", stderr);
        return 2;
    }
    std::string folder = argv[1];
    Bytes icon = IconImage();
    Bytes png = EncodePng(Gradient(16, 16, true));
    const std::pair<const char*, Bytes> seeds[] = {
        {"rgb.bmp", EncodeBmp(Gradient(7, 5, false))},
        {"alpha.bmp", EncodeBmp(Gradient(7, 5, true), true)},
        {"pal4.bmp", WithFileHeader(PaletteDib(4, false))},
        {"pal8.dib", PaletteDib(8, false)},
        {"rle8.bmp", WithFileHeader(PaletteDib(8, true))},
        {"rle4.dib", PaletteDib(4, true)},
        {"icon-image.dib", icon},
        {"icon.ico", IconFile(icon, 16, 16, 32)},
        {"png-icon.ico", IconFile(png, 16, 16, 32)},
        {"alpha.png", png},
        {"rgb.png", EncodePng(Gradient(9, 3, false))},
        {"baseline.jpg", EncodeJpeg(Gradient(16, 8, false), 75, false)},
        {"progressive.jpg", EncodeJpeg(Gradient(16, 8, false), 50, true)},
    };
    for (const auto& [name, bytes] : seeds) {
        if (!Write(folder, name, bytes)) {
            std::fprintf(stderr, "picture_seeds: cannot write %s/%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
