// .BMP files written by Trovex, or laid out as Trovex lays out bitmap
// resources, read back by an independent decoder (ImageMagick).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Pictures.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixels as ImageMagick reads the file, keyed by (x, y), as 0xAARRGGBB
// (opaque when the file has no alpha). Empty when the output is unexpected.
std::map<std::pair<int, int>, std::uint32_t> PixelsByImageMagick(const std::string& path) {
    std::map<std::pair<int, int>, std::uint32_t> pixels;
    std::string command = "convert '" + path + "' txt:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return pixels;
    char line[512];
    int channels = 0;
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string text = line;
        // "# ImageMagick pixel enumeration: 3,2,255,srgb" or "...,srgba"
        if (text.rfind("# ", 0) == 0) {
            channels = text.find("srgba") != std::string::npos ? 4 : 3;
            continue;
        }
        // "1,0: (0,255,0)  #00FF00  lime"
        int x = 0, y = 0;
        std::size_t hash = text.find('#');
        if (channels == 0 || std::sscanf(line, "%d,%d:", &x, &y) != 2 || hash == std::string::npos) return {};
        std::size_t end = text.find_first_not_of("0123456789ABCDEFabcdef", hash + 1);
        std::string hex = text.substr(hash + 1, end - hash - 1);
        if (hex.size() % channels != 0) return {};
        std::size_t digits = hex.size() / channels;  // 2, or 4 for 16-bit samples
        std::uint32_t argb = 0xFF000000;
        for (int c = 0; c < channels; ++c) {
            auto value = static_cast<std::uint32_t>(std::stoul(hex.substr(c * digits, 2), nullptr, 16));
            argb = c == 3 ? (argb & 0x00FFFFFF) | (value << 24) : argb | (value << (16 - 8 * c));
        }
        pixels[{x, y}] = argb;
    }
    return pixels;
}

TEST(BmpFiles, ImageMagickReadsTheSameColours) {
    if (std::system("command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    test::TempDir dir;

    Pixmap p(3, 2);
    p.Pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF102030, 0xFFFFFFFF, 0xFF000000};
    Pixmap translucent = p;
    translucent.Pixels[1] = 0x8000FF00;
    translucent.Pixels[4] = 0x00FFFFFF;

    // A 5-6-5 bit-field bitmap with a file header whose bits offset counts
    // the three masks (14 + 40 + 12).
    test::DibParts s;
    s.width = 4;
    s.height = 1;
    s.bitsPerPixel = 16;
    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F};
    s.bits = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x10, 0x84};
    Bytes bitFields = test::MakeBmpFile(s);
    ASSERT_EQ(ByteView(bitFields.data(), bitFields.size()).U32(10), 66u);
    Pixmap bitFieldsPicture = DecodeBmpFile(ByteView(bitFields.data(), bitFields.size()));
    EXPECT_EQ(bitFieldsPicture.Pixels,
              (std::vector<std::uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848284}));

    struct Case {
        const char* name;
        Bytes file;
        const Pixmap& expected;
    } cases[] = {
        {"24-bit.bmp", EncodeBmp(p), p},
        {"32-bit-alpha.bmp", EncodeBmp(translucent, true), translucent},
        {"565.bmp", bitFields, bitFieldsPicture},
    };
    for (const auto& c : cases) {
        auto pixels = PixelsByImageMagick(dir.Write(c.name, c.file));
        ASSERT_EQ(pixels.size(), c.expected.Pixels.size()) << c.name;
        for (int y = 0; y < c.expected.Height; ++y)
            for (int x = 0; x < c.expected.Width; ++x) {
                char want[16], got[16];
                std::snprintf(want, sizeof want, "%08X", c.expected.At(x, y));
                std::snprintf(got, sizeof got, "%08X", pixels[{x, y}]);
                EXPECT_STREQ(got, want) << c.name << " (" << x << "," << y << ")";
            }
    }
}

}  // namespace
}  // namespace trovex
