/*
 * Builds the bodies of news articles that carry a file as uuencode, MIME Base64 or yEnc, and makes
 * the bytes to put in them. The body builders take raw bytes and return lines without line ends;
 * for a yEnc file in several parts the builder is called once per part with the same full data.
 * The sample data depends only on the arguments, so a test can make it again to compare with a
 * decoded result.
 */
#include "ArticleText.h"

#include <cstdio>

#include "platform/Crc32.h"
#include "platform/Pictures.h"

namespace trovex::test {

namespace {

// Pads with zeros to eight lower-case digits, so 0x1A2B becomes "00001a2b".
std::string Hex8(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::string Base64(const std::string& bytes) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // Without the casts a byte of 0x80 or more could be a negative char, and its sign bits
        // would spoil the other bytes of the group.
        unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    // One byte left over gives two letters and "==", two bytes give three letters and "=". A
    // single "A" (0x41) becomes "QQ==".
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= (unsigned char)bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace

Lines UuencodedBody(const std::string& bytes, const std::string& name) {
    Lines lines{"begin 644 " + name};
    // A full line holds 45 bytes, which is 60 characters after the length character. That one is
    // 32 plus the byte count, so it is "M" (77) on a full line.
    for (std::size_t i = 0; i < bytes.size(); i += 45) {
        std::size_t n = std::min<std::size_t>(45, bytes.size() - i);
        std::string line(1, static_cast<char>(32 + n));
        for (std::size_t j = 0; j < n; j += 3) {
            unsigned char a = bytes[i + j];
            // A last group of fewer than three bytes is filled up with zeros; the length character
            // tells the reader how many bytes are real.
            unsigned char b = j + 1 < n ? bytes[i + j + 1] : 0;
            unsigned char c = j + 2 < n ? bytes[i + j + 2] : 0;
            unsigned v[4] = {unsigned(a >> 2), unsigned((a << 4 | b >> 4) & 63), unsigned((b << 2 | c >> 6) & 63),
                             unsigned(c & 63)};
            // The grave accent stands for 0, as uuencode writes it.
            for (unsigned x : v) line += x == 0 ? '`' : static_cast<char>(32 + x);
        }
        lines.push_back(line);
    }
    // A line of length zero closes the data before the "end" line.
    lines.push_back("`");
    lines.push_back("end");
    return lines;
}

Lines Base64Body(const std::string& bytes, const std::string& name, const std::string& boundary) {
    Lines lines{"This is a multi-part message in MIME format.", "--" + boundary,
                "Content-Type: text/plain; charset=us-ascii", "", "A picture for you.", "--" + boundary,
                "Content-Type: application/octet-stream; name=\"" + name + "\"",
                "Content-Transfer-Encoding: base64", "Content-Disposition: attachment;", " filename=\"" + name + "\"",
                ""};
    std::string text = Base64(bytes);
    // 76 is a multiple of four, so no group of Base64 letters is split between two lines.
    for (std::size_t i = 0; i < text.size(); i += 76) lines.push_back(text.substr(i, 76));
    lines.push_back("");
    lines.push_back("--" + boundary + "--");
    // The signature follows the closing boundary, so it lies outside the encoded part and a
    // decoder must not take it for data.
    lines.push_back("-- ");
    lines.push_back("a signature");
    return lines;
}

// The range counts from 0 and leaves out its end; begin must not lie beyond the data, or substr
// throws. A part of 0 stands for a file in one piece, whose trailer gives the size of all the
// bytes, so the range should then cover them all.
Lines YencBody(const std::string& bytes, const std::string& name, int part, int total, std::size_t begin,
               std::size_t end) {
    if (end > bytes.size()) end = bytes.size();
    std::string piece = bytes.substr(begin, end - begin);
    Lines lines;
    std::string size = std::to_string(bytes.size());
    if (part > 0) {
        lines.push_back("=ybegin part=" + std::to_string(part) + " total=" + std::to_string(total) +
                        " line=128 size=" + size + " name=" + name);
        // The header counts from 1 and includes the last byte. The first 100 bytes, 0 up to 100
        // here, are therefore written as begin=1 end=100.
        lines.push_back("=ypart begin=" + std::to_string(begin + 1) + " end=" + std::to_string(end));
    } else {
        lines.push_back("=ybegin line=128 size=" + size + " name=" + name);
    }
    std::string line;
    for (unsigned char b : piece) {
        // The sum wraps at 256: byte 214 becomes 0, has to be escaped and is written as "=@",
        // since 0 + 64 is "@".
        unsigned char c = static_cast<unsigned char>(b + 42);
        // NUL, LF, CR and "=" are escaped; so are a leading dot, TAB and blank.
        bool escape = c == 0 || c == '\n' || c == '\r' || c == '=' ||
                      ((c == '.' || c == '\t' || c == ' ') && line.empty());
        if (escape) {
            line += '=';
            c = static_cast<unsigned char>(c + 64);
        }
        line += static_cast<char>(c);
        // The length is checked only after a whole byte is written, so an escape pair is never
        // split and a line can reach 129 characters.
        if (line.size() >= 128) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    // A part carries the checksum of its own bytes and that of the whole file, the latter being
    // the same in each part.
    Crc32 pieceCrc, fileCrc;
    pieceCrc.Add(piece);
    fileCrc.Add(bytes);
    if (part > 0)
        lines.push_back("=yend size=" + std::to_string(piece.size()) + " part=" + std::to_string(part) +
                        " pcrc32=" + Hex8(pieceCrc.Value()) + " crc32=" + Hex8(fileCrc.Value()));
    else
        lines.push_back("=yend size=" + size + " crc32=" + Hex8(fileCrc.Value()));
    return lines;
}

// The first 256 bytes run through the byte values in order, so a long enough sample meets the
// special cases of the encoders. The seed affects only the bytes after them; samples of up to 256
// bytes are the same for any seed.
std::string SampleBytes(std::size_t size, unsigned seed) {
    std::string out(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<char>(i < 256 ? i : (x >> 16) & 0xFF);
    }
    return out;
}

std::string SmallJpeg() {
    // The size keeps the colour steps within one byte each: 47 * 5 is 235 and 31 * 7 is 217, so
    // neither runs over into the neighbouring colour when shifted into place.
    Pixmap picture(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) picture.At(x, y) = 0xFF000080u | std::uint32_t(x * 5) << 16 | std::uint32_t(y * 7) << 8;
    std::vector<std::uint8_t> jpeg = EncodeJpeg(picture, 80, false);
    return std::string(jpeg.begin(), jpeg.end());
}

}  // namespace trovex::test
