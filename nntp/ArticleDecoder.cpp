/*
 * Turns the body of one article, fed line by line, into the bytes of at most one attachment and
 * hands them to a sink. While nothing is open, BodyLine() looks for a uuencode, Base64 or yEnc
 * header; a usable one goes through StartOutput(), which opens the sink and sets decoding_, and
 * later lines are then data until an end line sets finished_. A yEnc file in parts needs two
 * header lines, with yencAwaitPart_ bridging them. This state lasts from line to line, so Reset()
 * must come before each article, while Finish() merely copies the result out.
 */
#include "ArticleDecoder.h"

#include <optional>

namespace trovex {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The value of "KEY=" among the blank-separated keywords of a yEnc line,
// as a decimal or (hex) hexadecimal number; nothing when it is missing or
// no number.
std::optional<std::uint64_t> YencNumber(std::string_view line, std::string_view key, bool hex = false) {
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t end = line.find(' ', pos);
        if (end == std::string_view::npos) end = line.size();
        std::string_view word = line.substr(pos, end - pos);
        pos = end + 1;
        // The key has to fill the word right up to its "=", so "crc32" does not match
        // "pcrc32=...". The first word that matches decides: if its value is no number, later
        // words are not tried.
        if (word.size() <= key.size() || word[key.size()] != '=' || word.substr(0, key.size()) != key) continue;
        std::string_view digits = word.substr(key.size() + 1);
        // Sixteen hexadecimal digits fill 64 bits exactly; the same limit holds for decimal
        // values.
        if (digits.empty() || digits.size() > 16) return std::nullopt;
        std::uint64_t v = 0;
        for (char c : digits) {
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return std::nullopt;
            std::uint64_t base = hex ? 16 : 10;
            if (v > (UINT64_MAX - d) / base) return std::nullopt;
            v = v * base + d;
        }
        return v;
    }
    return std::nullopt;
}

// Packs 6-bit values into bytes, high bits first, four values into three
// bytes.
class SixBitPacker {
public:
    explicit SixBitPacker(std::size_t limit) : limit_(limit) {}
    bool Full() const { return out_.size() >= limit_; }
    // Keeps the bits that do not yet make a byte in acc_. The values 16, 54, 5 and 52 give 0x43
    // with 4 bits left, 0x61 with 2 left, then 0x74 with none. The limit is not tested here, so a
    // caller that needs it must ask Full() before each call.
    void Add(unsigned v) {
        acc_ = (acc_ << 6) | (v & 63u);
        bits_ += 6;
        if (bits_ >= 8) {
            bits_ -= 8;
            out_.push_back(static_cast<char>((acc_ >> bits_) & 0xFFu));
            acc_ &= (1u << bits_) - 1;
        }
    }
    // uuencode keeps a partly filled last byte (its missing low bits 0).
    void FlushPartial() {
        if (bits_ > 0 && !Full()) out_.push_back(static_cast<char>((acc_ << (8 - bits_)) & 0xFFu));
        bits_ = 0;
    }
    std::string Take() { return std::move(out_); }

private:
    std::size_t limit_;
    std::string out_;
    unsigned acc_ = 0;
    int bits_ = 0;
};

int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// The byte count and the CRC run over a whole attachment; left standing, they would make the next
// article's yEnc check fail.
void ArticleDecoder::Reset() {
    encoding_ = Encoding::None;
    decoding_ = false;
    finished_ = false;
    fileName_.clear();
    start_ = AttachmentStart{};
    yencAwaitPart_ = false;
    yencEndSeen_ = false;
    yencIntact_ = false;
    decodedBytes_ = 0;
    crc_.Reset();
}

std::string ArticleDecoder::LastComponent(std::string_view name) {
    std::size_t cut = name.find_last_of("\\/:");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

bool ArticleDecoder::ParseBeginLine(std::string_view line, std::string& name) {
    std::string text(line);
    // The added blank lets find() succeed for the last word too, so `end` is a valid position in
    // every case.
    text += ' ';
    // The caller must have checked the "begin " prefix. In "begin 644 cat.jpg" the first word is
    // "644" and the second is the name.
    std::size_t pos = 6;  // just after "begin "
    auto word = [&]() -> std::optional<std::string> {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos >= text.size()) return std::nullopt;
        std::size_t end = text.find(' ', pos);
        std::string w = text.substr(pos, end - pos);
        pos = end;
        return w;
    };
    if (!word()) return false;  // the mode, not checked
    std::optional<std::string> file = word();
    if (!file) return false;
    name = *file;
    return true;
}

std::string ArticleDecoder::DecodeLine(int mode, std::string_view line) {
    if (line.empty()) return {};
    if (mode == 0) {
        unsigned char first = static_cast<unsigned char>(line[0]);
        // The first character gives the line's byte count: "M" (77) means 45, the most accepted,
        // while a blank and "`" (96) both mean 0. Lines starting with other characters yield
        // nothing.
        if (!((first >= 32 && first <= 77) || first == 96)) return {};
        SixBitPacker pack((first - 32u) & 63u);
        // Stops at the announced count, so padding or a checksum character after the data is not
        // decoded. "#0V%T" announces 3 bytes and gives "Cat".
        for (std::size_t i = 1; i < line.size() && !pack.Full(); ++i)
            pack.Add((static_cast<unsigned char>(line[i]) - 32u) & 63u);
        pack.FlushPartial();
        return pack.Take();
    }
    if (mode == 1 || mode == 2) {
        // The byte count follows from the Base64 characters themselves: a
        // blank or a line end inside the line adds nothing, and a "="-padded
        // line yields exactly the bytes its characters hold.
        SixBitPacker pack(line.size());
        for (unsigned char c : line) {
            if (c == '=') break;
            int v = Base64Value(c);
            if (v >= 0) pack.Add(static_cast<unsigned>(v));
        }
        // Leftover bits are padding here and are dropped, unlike in uuencode: "QQ==" holds 12 bits
        // and gives the single byte "A".
        return pack.Take();
    }
    return {};
}

// Each byte was stored with 42 added modulo 256, and characters that would disturb the line were
// escaped with "=" and a further 64. So "k" (107) gives 65, and "=}" gives 125 - 64 - 42 = 19.
std::string ArticleDecoder::DecodeYencLine(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\r' || c == '\n') continue;
        if (c == '=') {
            if (++i >= line.size()) break;  // an escape cut off at the line end
            c = static_cast<unsigned char>(static_cast<unsigned char>(line[i]) - 64);
        }
        out.push_back(static_cast<char>(static_cast<unsigned char>(c - 42)));
    }
    return out;
}

// An empty name leaves the decoder searching, so a later header can still open a file. A sink that
// refuses ends the article instead, and fileName_ stays empty, which tells the receiver that no
// file was opened.
void ArticleDecoder::StartOutput(AttachmentStart start) {
    start.name = LastComponent(start.name);
    if (start.name.empty()) return;
    start_ = start;
    if (sink_.Open(start_)) {
        fileName_ = start_.name;
        decoding_ = true;
    } else {
        finished_ = true;
    }
}

void ArticleDecoder::YencHeader(std::string_view line) {
    encoding_ = Encoding::YEnc;
    AttachmentStart start;
    start.encoding = Encoding::YEnc;
    std::size_t namePos = line.find(" name=");
    if (namePos == std::string_view::npos) return;
    // The name comes last and may hold blanks, so the numbers are sought only in front of it; a
    // name like "a size=5.jpg" cannot change them.
    std::string_view keys = line.substr(0, namePos);
    start.name = std::string(line.substr(namePos + 6));
    while (!start.name.empty() && (start.name.back() == ' ' || start.name.back() == '\r')) start.name.pop_back();
    std::optional<std::uint64_t> size = YencNumber(keys, "size");
    if (!size || *size > kMaxYencFileSize) return;
    start.fileSize = *size;
    if (std::optional<std::uint64_t> part = YencNumber(keys, "part")) {
        // A missing or unreadable total becomes 0, meaning unknown. The part is still accepted,
        // but the part number is then not compared with a total.
        std::uint64_t total = YencNumber(keys, "total").value_or(0);
        if (*part == 0 || *part > kMaxYencParts || total > kMaxYencParts || (total != 0 && *part > total)) return;
        start.part = static_cast<std::uint32_t>(*part);
        start.total = static_cast<std::uint32_t>(total);
        start_ = start;
        yencAwaitPart_ = true;  // the "=ypart" line tells where the bytes go
        return;
    }
    StartOutput(start);
}

void ArticleDecoder::YencPart(std::string_view line) {
    yencAwaitPart_ = false;
    std::optional<std::uint64_t> begin = YencNumber(line, "begin");
    std::optional<std::uint64_t> end = YencNumber(line, "end");
    AttachmentStart start = start_;
    // These bounds let later code compute end - begin + 1 without wrapping and keep the range
    // inside the announced file size. A range that fails them opens nothing.
    if (!begin || !end || *begin == 0 || *end < *begin || *end > start.fileSize) return;
    start.begin = *begin;
    start.end = *end;
    // A file in one part needs no assembling.
    if (start.total == 1 && start.begin == 1 && start.end == start.fileSize) start.part = start.total = 0;
    StartOutput(start);
}

// Decides whether the data is intact from the byte count, the "size=" of this line and the CRC; a
// size or CRC that is missing or unreadable is left out of the verdict. For a part with begin=501
// and end=1000, exactly 500 bytes must have been decoded.
void ArticleDecoder::YencEnd(std::string_view line) {
    yencEndSeen_ = true;
    finished_ = true;
    bool multi = start_.MultiPart();
    std::uint64_t expected = multi ? start_.end - start_.begin + 1 : start_.fileSize;
    bool ok = decodedBytes_ == expected;
    if (std::optional<std::uint64_t> size = YencNumber(line, "size")) ok = ok && *size == decodedBytes_;
    std::optional<std::uint64_t> crc = YencNumber(line, multi ? "pcrc32" : "crc32", true);
    if (!crc) crc = YencNumber(line, multi ? "crc32" : "pcrc32", true);
    // A file in several parts names the whole file's CRC beside the part's
    // own; only a part's own CRC can be checked against a part.
    if (multi && crc && !YencNumber(line, "pcrc32", true)) crc.reset();
    if (crc) ok = ok && *crc == crc_.Value();
    yencIntact_ = ok;
}

void ArticleDecoder::BodyLine(std::string_view line) {
    // Tested before decoding_, which stays true after the end line; without this order a signature
    // would be decoded as data.
    if (finished_) return;
    if (decoding_) {
        switch (encoding_) {
        case Encoding::UU:
            // The attachment ends here; a signature below it is not part of it.
            if (line == "end") {
                finished_ = true;
                return;
            }
            if (!line.empty() && line != "`") sink_.Write(DecodeLine(0, line));
            return;
        case Encoding::Base64:
            // A MIME boundary ("--" + boundary) closes the part.
            if (StartsWith(line, "--")) {
                finished_ = true;
                return;
            }
            if (!line.empty() && line != " ") sink_.Write(DecodeLine(1, line));
            return;
        case Encoding::YEnc: {
            if (StartsWith(line, "=yend")) {
                YencEnd(line);
                return;
            }
            std::string bytes = DecodeYencLine(line);
            // Counted and summed before the sink sees the bytes, so the verdict covers what the
            // article held even if the sink drops some of it.
            decodedBytes_ += bytes.size();
            crc_.Add(bytes);
            sink_.Write(bytes);
            return;
        }
        case Encoding::None: return;
        }
        return;
    }
    if (StartsWith(line, "begin ")) {
        // Set even if the line has no usable name, so a Base64 header seen earlier no longer
        // applies to a later filename line.
        encoding_ = Encoding::UU;
        yencAwaitPart_ = false;
        std::string name;
        if (ParseBeginLine(line, name)) {
            AttachmentStart start;
            start.name = name;
            start.encoding = Encoding::UU;
            StartOutput(start);
        }
    } else if (line.size() >= 33 && line.substr(0, 33) == "Content-Transfer-Encoding: base64") {
        encoding_ = Encoding::Base64;
        yencAwaitPart_ = false;
    } else if (encoding_ == Encoding::Base64 && StartsWith(line, " filename=\"")) {
        std::size_t lastQuote = line.rfind('"');
        // The prefix is 11 characters long with its opening quote at index 10, so a greater index
        // proves a closing quote. In ' filename="a.jpg"' that quote is at 16, and the name is the
        // 5 characters from 11.
        if (lastQuote > 10) {
            AttachmentStart start;
            start.name = std::string(line.substr(11, lastQuote - 11));
            start.encoding = Encoding::Base64;
            StartOutput(start);
        }
    } else if (StartsWith(line, "=ybegin ")) {
        yencAwaitPart_ = false;
        YencHeader(line);
    } else if (yencAwaitPart_ && StartsWith(line, "=ypart ")) {
        YencPart(line);
    }
}

ArticleResult ArticleDecoder::Finish() const {
    ArticleResult r;
    r.encoding = encoding_;
    r.fileName = fileName_;
    r.start = start_;
    r.yencEndSeen = yencEndSeen_;
    r.yencIntact = yencIntact_;
    return r;
}

}  // namespace trovex
