/*
 * Pulls bitmaps and icons out of a form's text by walking its lines with a small state machine.
 * Outside a block it remembers the latest object name and waits for a line that opens picture
 * data; inside one it turns hexadecimal pairs into bytes and appends them to a file until the
 * closing brace. The block's first data line settles the kind, number, folder and name of that
 * file. On request the finished file is read back, encoded as JPEG and deleted. The found counters
 * also supply the numbers used as file names, so their order of change matters.
 */
#include "FormImages.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "GrabHost.h"
#include "GrabStats.h"
#include "OutputNaming.h"
#include "platform/ByteView.h"
#include "platform/Pictures.h"
#include "platform/Text.h"
#include "settings/AppSettings.h"

namespace trovex {

namespace {

// Hexadecimal pairs converted per step, as the form system writes its
// blocks in lines of 32 bytes; longer lines simply take several steps.
constexpr std::size_t kChunk = 256;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The -1 for a non-digit is what stops the data loop at the closing brace.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The match is exact, so the brace must end the line. The converter breaks the line after it only
// for 32 bytes or more; a shorter block, as in "Bitmap = {0A0B}", is passed over.
bool IsOpener(std::string_view line) {
    return line == "Glyph.Data = {" || line == "Picture.Data = {" || line == "GlyphActive.Data = {" ||
           line == "Bitmap = {";
}

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The first image of an icon file, as a picture.
Pixmap FirstIconImage(ByteView ico) {
    // 22 bytes are the 6-byte header, with the image count at 4, plus one 16-byte directory entry,
    // whose size and offset fields lie at 8 and 12.
    if (!ico.Contains(0, 22) || ico.U16(4) == 0) throw PictureError("not an icon file");
    std::uint32_t size = ico.U32(6 + 8), offset = ico.U32(6 + 12);
    if (!ico.Contains(offset, size)) throw PictureError("the icon file is cut short");
    return DecodeIconImage(ico.Clip(offset, size));
}

void ToJpeg(const std::string& target, bool icon, const AppSettings& settings, GrabStats& stats) {
    std::vector<std::uint8_t> bytes = ReadAll(target);
    ByteView view(bytes.data(), bytes.size());
    Pixmap picture = icon ? FirstIconImage(view) : DecodeBmpFile(view);
    if (icon) {
        // Drawn onto a white sheet of the icon's own size: JPEG has no alpha.
        for (auto& p : picture.Pixels) {
            std::uint32_t a = p >> 24;
            auto mix = [&](int shift) {
                std::uint32_t c = (p >> shift) & 0xFF;
                // Weighted by alpha: c = 100 with a = 51 gives (5100 + 52020) / 255 = 224, while a
                // = 0 gives pure white.
                return ((c * a + 255 * (255 - a)) / 255) << shift;
            };
            p = 0xFF000000u | mix(16) | mix(8) | mix(0);
        }
    }
    // Encoding comes before the output is opened, so a picture that fails to encode leaves no
    // empty .JPG behind.
    std::vector<std::uint8_t> jpeg = EncodeJpeg(picture, settings.JPGQuality, false);
    std::string path = target.substr(0, target.rfind('.')) + ".JPG";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    out.close();
    if (!out) throw PictureError("cannot write " + path);
    if (!icon) {
        ++stats.PicturesSaved;
        ++stats.PicturesFound;
    }
    // Reached only once the JPEG is written and closed; every earlier throw keeps the source file.
    std::remove(target.c_str());
}

}  // namespace

std::vector<std::string> SplitFormLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the CR LF. Text ending in CR LF yields no extra empty line, while empty lines
        // in between are kept.
        start = end + 2;
    }
    return lines;
}

bool ExtractFormImages(const std::vector<std::string>& lines, bool toJpeg, std::string prefix,
                       const AppSettings& settings, GrabStats& stats, GrabHost& host,
                       const std::function<void(const std::string&)>& wrote) {
    bool open = false;
    // Zero also means that the block's file has not been set up yet.
    std::uint64_t written = 0;
    std::string component, target;
    bool icon = false;
    std::FILE* file = nullptr;
    std::string filePath;  // the path `file` is open on
    auto closeFile = [&] {
        if (!file) return;
        std::fclose(file);
        file = nullptr;
        if (wrote) wrote(filePath);
    };
    for (const std::string& raw : lines) {
        std::string_view line = Trim(raw);
        if (!open) {
            std::size_t at = line.find("object ");
            if (at != std::string_view::npos) {
                std::string_view rest = line.substr(at + 7);
                // "object Image1: TImage" gives "Image1"; an unnamed object has no colon, so its
                // class name is taken.
                component = std::string(rest.substr(0, rest.find(':')));
            } else if (IsOpener(line)) {
                open = true;
                written = 0;
            }
            continue;
        }
        std::size_t pos = 0;
        if (written == 0) {
            // The first data line decides what the block holds.
            icon = false;
            std::string ext = ".BMP";
            std::string folder = settings.BmpDir;
            std::uint32_t number = ++stats.BitmapsFound;
            std::size_t bm = line.find("424D");
            if (bm != std::string_view::npos) {
                pos = bm;
            } else {
                int hi = line.size() > 0 ? HexValue(line[0]) : -1, lo = line.size() > 1 ? HexValue(line[1]) : -1;
                std::size_t c = (hi < 0 || lo < 0) ? 0 : static_cast<std::size_t>(hi * 16 + lo);
                // Without a "BM" mark the data starts with a length byte and a class name, both
                // skipped at two digits per byte: "055449636F6E" has c = 5, so pos = 12.
                pos = (c + 1) * 2;
                if (pos == 12) {
                    // A five-letter class name: "TIcon".
                    icon = true;
                    ext = ".ICO";
                    folder = settings.IcoDir;
                    // Takes back the count made before the kind was known, so bitmap numbers stay
                    // without gaps.
                    --stats.BitmapsFound;
                    number = ++stats.IconsFound;
                }
            }
            // Numbered files are spread by leading digit, 123 going into "1/"; this replaces the
            // caller's prefix.
            if (settings.DirMode == 1 && settings.FilMode == 1) prefix = std::to_string(number).substr(0, 1) + "/";
            std::string base = settings.FilMode == 1 ? std::to_string(number) : SafeFileName(component);
            std::string dir = folder;
            if (!dir.empty() && dir.back() != '/') dir += '/';
            target = dir + prefix + base + ext;
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
            // A file is still open here if the previous first line yielded no bytes.
            closeFile();
            file = std::fopen(target.c_str(), "wb");
            filePath = target;
            if (!file) {
                host.ShowMessage(MessageKind::Error,
                                 "Error saving " + target + ".\n" + "Please check your Trovex configuration.");
                return false;
            }
        }
        while (pos < line.size() && line[pos] != '}' && line[pos] != '\r') {
            std::uint8_t buf[kChunk];
            std::size_t n = 0;
            while (n < kChunk && pos + 1 < line.size()) {
                int hi = HexValue(line[pos]), lo = HexValue(line[pos + 1]);
                if (hi < 0 || lo < 0) break;
                buf[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
                pos += 2;
            }
            // No progress means a character that is not a hexadecimal pair; without this exit the
            // loop would never end.
            if (n == 0) break;
            if (file) std::fwrite(buf, 1, n, file);
            written += n;
        }
        if (pos < line.size() && line[pos] == '}') {
            // Must precede the conversion, which reads the file back from disk and needs the
            // buffered bytes flushed.
            closeFile();
            bool isIcon = target.size() >= 4 && target.compare(target.size() - 4, 4, ".ICO") == 0;
            ++(isIcon ? stats.IconsSaved : stats.BitmapsSaved);
            if (toJpeg) {
                try {
                    ToJpeg(target, isIcon, settings, stats);
                } catch (const std::exception&) {
                    // The picture stays as it was written.
                }
            }
            open = false;
            written = 0;
        }
    }
    // Text that ends inside a block still gets its file closed and reported, but not counted as
    // saved.
    closeFile();
    return true;
}

}  // namespace trovex
