// Bitmap resources with colour masks (bit fields) become .BMP files whose
// pixel offset counts the masks, so standard readers see the right colours.
#include <gtest/gtest.h>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "platform/ByteView.h"
#include "tests/support/Command.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

// ImageMagick's text dump of a picture: "x,y: (...)  #RRGGBB..." per pixel.
std::string PixelColour(const std::string& dump, int x, int y) {
    std::string key = "\n" + std::to_string(x) + "," + std::to_string(y) + ":";
    std::size_t at = dump.find(key);
    if (at == std::string::npos) return "";
    std::size_t hash = dump.find('#', at);
    return dump.substr(hash, 7);
}

TEST(BitFieldBitmaps, FileImagesOpenWithTheRightColours) {
    if (!test::HaveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    // 2 x 2, bottom row first: red, green / blue, white.
    test::DibParts p565;
    p565.width = 2;
    p565.height = 2;
    p565.bitsPerPixel = 16;
    p565.compression = 3;
    p565.masks = {0xF800, 0x07E0, 0x001F};
    p565.bits = test::PaddedRows({{0x00, 0xF8, 0xE0, 0x07}, {0x1F, 0x00, 0xFF, 0xFF}});
    test::DibParts p32 = p565;
    p32.bitsPerPixel = 32;
    p32.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
    p32.bits = test::PaddedRows({{0, 0, 0xFF, 0, 0, 0xFF, 0, 0}, {0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}});

    test::TempDir dir;
    test::PeBuilder b;
    b.Add(2u, 1u, test::MakeDib(p565)).Add(2u, 2u, test::MakeDib(p32));
    tExeImage image(dir.Write("x.exe", b.Build()));
    tExeObjList* bitmaps = image.GetResources()->Item(0)->GetList();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "16-bit 5-6-5" : "32-bit");
        std::vector<std::uint8_t> file = bitmaps->Item(i)->FileImage();
        EXPECT_EQ(ByteView(file.data(), file.size()).U32(10), 14u + 40 + 12);
        std::string path = dir.Write("b" + std::to_string(i) + ".bmp", file);
        std::string dump = "\n" + test::RunCommand("convert '" + path + "' txt:- 2>&1");
        EXPECT_EQ(PixelColour(dump, 0, 1), "#FF0000") << dump;
        EXPECT_EQ(PixelColour(dump, 1, 1), "#00FF00") << dump;
        EXPECT_EQ(PixelColour(dump, 0, 0), "#0000FF") << dump;
        EXPECT_EQ(PixelColour(dump, 1, 0), "#FFFFFF") << dump;
    }
}

}  // namespace
}  // namespace trovex
