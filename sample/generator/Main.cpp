// Draws the sample media of Specimo into a folder, where its resource
// script picks them up. The output depends on nothing but this code: the
// same files, byte for byte, on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Artwork.h"
#include "AviFile.h"
#include "BmpFile.h"
#include "IconFile.h"
#include "JpegFile.h"
#include "Quantizer.h"
#include "SampleForm.h"

namespace trovex::sample {

namespace {

constexpr int kClipFramesPerSecond = 10;
// A key frame each second: a player can start anywhere within a second.
constexpr int kClipKeyInterval = 10;
constexpr int kJpegQuality = 70;
// Generate insists on exactly this many palette entries. The number must not exceed 256, the limit
// of 8-bit indices.
constexpr std::size_t kBitmap1Colours = 139;

// Replaces an existing file. The stream is closed before it is tested, because buffered bytes may
// fail to reach the disk only then; a failed open or write leaves the stream in the same failed
// state, so one test covers all three.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

// Writes the files one after another; an exception stops the run and leaves those already written
// in place. The bytes of bitmap3.bmp and mainicon.ico are kept in variables because the form at
// the end embeds the same pictures.
void Generate(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);

    WriteFile(folder / "video1.avi", EncodeRle8Avi(DrawClipFrames(), kClipFramesPerSecond, kClipKeyInterval));

    Pixmap landscape = DrawLandscape(256, 256);
    std::vector<std::uint32_t> palette = MedianCutPalette(landscape, kBitmap1Colours);
    // The median cut returns fewer entries when the picture runs out of distinct colours to split,
    // and that stops the run here.
    if (palette.size() != kBitmap1Colours) throw std::logic_error("the landscape has too few colours");
    WriteFile(folder / "bitmap1.bmp",
              EncodeBmpFile(ToIndexed(landscape, palette, 8, Dither::FloydSteinberg, false, false),
                            Compression::None));
    WriteFile(folder / "bitmap2.bmp", EncodeBmpFile(DrawBanner(), Compression::Rle8));
    std::vector<std::uint8_t> gemBitmap = EncodeBmpFile(DrawGemBitmap(), Compression::None);
    WriteFile(folder / "bitmap3.bmp", gemBitmap);

    WriteFile(folder / "jpeg1.jpg", EncodeProgressiveJpeg(DrawLandscape(800, 600), kJpegQuality));

    WriteFile(folder / "icon1.ico", EncodeIconFile({DrawMagnifierIcon()}));
    WriteFile(folder / "icon2.ico", EncodeIconFile({DrawFramedPictureIcon()}));
    WriteFile(folder / "icon3.ico", EncodeIconFile(DrawGemIcons()));
    std::vector<std::uint8_t> mainIcon = EncodeIconFile({DrawChestIcon()});
    WriteFile(folder / "mainicon.ico", mainIcon);

    // The Id becomes part of the file name, so it has to be unique: a repeated one would overwrite
    // the earlier cursor.
    for (const CursorImage& cursor : DrawCursors())
        WriteFile(folder / ("cursor" + std::to_string(cursor.Id) + ".cur"),
                  EncodeCursorFile(cursor.Image, cursor.HotX, cursor.HotY));

    WriteFile(folder / "tform1.dfm", BuildSampleForm(gemBitmap, mainIcon));
}

}  // namespace

}  // namespace trovex::sample

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: specimo-media FOLDER\n  draws the sample media of Specimo into FOLDER\n", stderr);
        return 2;
    }
    // The exit code tells a build step what happened: 2 for a wrong command line, 1 for a failure
    // while drawing or writing, 0 for success.
    try {
        trovex::sample::Generate(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "specimo-media: %s\n", e.what());
        return 1;
    }
    return 0;
}
