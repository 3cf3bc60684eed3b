/*
 * Supplies the media tests with their files: the list of names, the built copies, a way to run the
 * generator again and an RLE8 decoder. The tool's path and the built folder are fixed at compile
 * time through macros.
 */
#include "SampleMedia.h"

#include <cstdlib>
#include <sys/wait.h>

#include "tests/support/TempDir.h"

namespace trovex::test {

const std::vector<std::string>& SampleMediaNames() {
    static const std::vector<std::string> names = {
        "video1.avi",      "bitmap1.bmp",     "bitmap2.bmp",     "bitmap3.bmp",
        "jpeg1.jpg",       "icon1.ico",       "icon2.ico",       "icon3.ico",
        "mainicon.ico",    "cursor32762.cur", "cursor32763.cur", "cursor32764.cur",
        "cursor32765.cur", "cursor32766.cur", "cursor32767.cur", "tform1.dfm"};
    return names;
}

int RunMediaGenerator(const std::string& folder) {
    std::string command = "'" SPECIMO_MEDIA_TOOL "'";
    // An empty folder adds no argument, so the tool can be tested without one. The quotes keep a
    // path with spaces together.
    if (!folder.empty()) command += " '" + folder + "'";
    command += " 2>/dev/null";
    int status = std::system(command.c_str());
    // The exit code is valid only after a normal exit; a shell ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string BuiltMediaFolder() { return SPECIMO_MEDIA_DIR; }

std::vector<std::uint8_t> ReadGenerated(const std::string& name) {
    return ReadFileBytes(BuiltMediaFolder() + "/" + name);
}

std::size_t DecodeRle8(ByteView bits, int width, int height, std::vector<std::uint8_t>& pixels) {
    MediaReader r(bits);
    int x = 0, y = height - 1;  // rows are stored bottom-up
    std::size_t written = 0;
    auto put = [&](std::uint8_t v) {
        // The position is checked only when a pixel is drawn. An end of line after the last row
        // may thus take y to -1 without an error.
        if (x >= width || y < 0) throw MediaError("RLE8 data runs past the picture");
        pixels[static_cast<std::size_t>(y) * width + x++] = v;
        ++written;
    };
    for (;;) {
        std::uint8_t count = r.U8("RLE8 count");
        std::uint8_t value = r.U8("RLE8 value");
        // A nonzero count repeats the value; a zero count turns the value into an escape code.
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(value);
        } else if (value == 0) {
            x = 0;
            --y;
        } else if (value == 1) {
            return written;
        } else if (value == 2) {
            // A delta moves the position without drawing, which leaves the skipped pixels as they
            // were.
            x += r.U8("RLE8 delta x");
            y -= r.U8("RLE8 delta y");
        } else {
            ByteView literal = r.Take(value, "RLE8 absolute run");
            for (std::uint8_t v : literal) put(v);
            // Literal runs are padded to an even length: 5 pixels take 6 bytes.
            if (value % 2) r.Skip(1, "RLE8 absolute padding");
        }
    }
}

}  // namespace trovex::test
