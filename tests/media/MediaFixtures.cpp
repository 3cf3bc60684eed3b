/*
 * Runs the ffmpeg tool through the shell and turns what it produces into test data: the bytes of a
 * file it wrote, or raw pixels from its standard output cut into pictures. A tool that fails gives
 * an empty result instead of an error, so callers must test for that before they compare. The
 * comparison returns text, which lets a test expect "" and print the first mismatch.
 */
#include "MediaFixtures.h"

#include <cstdio>
#include <cstring>

#include "tests/support/Command.h"

namespace trovex::test {

std::vector<std::uint8_t> FfmpegMake(const TempDir& dir, const std::string& args, const std::string& output) {
    if (!HaveTool("ffmpeg")) return {};
    int status = 0;
    // The cd lets `args` name files of `dir` without a path. `args` goes to the shell unquoted, so
    // a filter that holds "|" needs quotes of its own.
    RunCommand("cd '" + dir.Path() + "' && ffmpeg -nostdin -v error -y " + args + " '" + output + "' 2>&1", &status);
    if (status != 0) return {};
    return ReadFileBytes(dir / output);
}

std::vector<Pixmap> FfmpegFrames(const std::string& path, int width, int height) {
    // Passthrough stops ffmpeg from repeating or dropping frames to keep a steady rate, which
    // would shift every later frame number.
    std::string raw = RunCommand("ffmpeg -nostdin -v error -i '" + path + "' -fps_mode passthrough -f rawvideo -pix_fmt bgra - 2>/dev/null");
    std::vector<Pixmap> frames;
    std::size_t size = static_cast<std::size_t>(width) * height * 4;
    // At four bytes a pixel a 65x64 frame takes 16640 bytes. An incomplete frame at the end is
    // left out.
    for (std::size_t at = 0; at + size <= raw.size(); at += size) {
        Pixmap p(width, height);
        std::memcpy(p.Pixels.data(), raw.data() + at, size);
        for (std::uint32_t& px : p.Pixels) px |= 0xFF000000u;
        frames.push_back(std::move(p));
    }
    return frames;
}

std::string FirstDifference(const Pixmap& a, const Pixmap& b) {
    // Sizes come first, because the loops below use the bounds of `a` to read `b`.
    if (a.Width != b.Width || a.Height != b.Height)
        return "sizes " + std::to_string(a.Width) + "x" + std::to_string(a.Height) + " and " +
               std::to_string(b.Width) + "x" + std::to_string(b.Height);
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "at (%d, %d): %08X and %08X", x, y, a.At(x, y), b.At(x, y));
                return text;
            }
    return {};
}

}  // namespace trovex::test
