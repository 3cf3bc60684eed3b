#include "THexConversion.h"

namespace trovex {

namespace {

// The characters column starts here on every line whose position fits in
// six digits (a full line is then 78 characters, 80 with its end).
constexpr std::size_t kTextColumn = 62;
// Lines handed to the sink at once by Write.
constexpr std::uint64_t kLinesPerPiece = 512;

constexpr char kDigits[] = "0123456789ABCDEF";

void AppendLine(std::string& out, ByteView data, std::uint64_t index) {
    std::uint64_t position = index * THexConversion::kBytesPerLine;
    if (position >= data.Size()) return;
    ByteView bytes = data.Clip(position, THexConversion::kBytesPerLine);
    std::size_t start = out.size();
    // The position: at least five digits, more when it needs them.
    char digits[16];
    int n = 0;
    for (std::uint64_t p = position; p != 0 || n < 5; p >>= 4) digits[n++] = kDigits[p & 0xF];
    while (n > 0) out += digits[--n];
    out += "  ";
    for (std::size_t i = 0; i < bytes.Size(); ++i) {
        out += kDigits[bytes.U8(i) >> 4];
        out += kDigits[bytes.U8(i) & 0xF];
        out += ' ';
        if (i % 4 == 3) out += ' ';
    }
    if (out.size() - start < kTextColumn) out.append(kTextColumn - (out.size() - start), ' ');
    for (std::uint8_t b : bytes) out += (b >= 32 && b <= 126) ? static_cast<char>(b) : '.';
}

}  // namespace

std::uint64_t THexConversion::LineCount(std::uint64_t size) { return (size + kBytesPerLine - 1) / kBytesPerLine; }

std::string THexConversion::Line(ByteView data, std::uint64_t index) {
    std::string line;
    AppendLine(line, data, index);
    return line;
}

void THexConversion::Write(ByteView data, const std::function<void(std::string_view)>& sink) {
    std::uint64_t lines = LineCount(data.Size());
    std::string piece;
    for (std::uint64_t i = 0; i < lines; ++i) {
        AppendLine(piece, data, i);
        piece += kLineEnd;
        if ((i + 1) % kLinesPerPiece == 0) {
            sink(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) sink(piece);
}

}  // namespace trovex
