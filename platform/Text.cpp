/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, and adds small byte-wise string rules and
 * printf-style formatting. Text on its way to UTF-8 is reduced to code points that one encoder
 * writes out; both UTF-16 entry points share one decoding loop. One strict decoder reads UTF-8 for
 * both the validity test and the conversion to UTF-16, so text the test rejects is exactly the
 * text that gains replacement characters. The functions keep no state between calls.
 */
#include "Text.h"

#include <cstdarg>
#include <cstdio>

namespace trovex {

namespace {

// Does not check its argument: callers must pass a code point up to 0x10FFFF that is no surrogate.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// `count` is in code units, not bytes, and `unit` is asked only for indexes below it.
template <class Next>
std::string Utf16Decode(std::size_t count, Next unit) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            char32_t lo = unit(i + 1);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        // Only the unpaired unit is replaced; the one after it is decoded on its own in the next
        // round.
        if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
        AppendUtf8(out, u);
    }
    return out;
}

// Windows-1252 0x80..0x9F; zeros mark the unassigned positions.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when invalid.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    // Plain char may be signed, which would break the comparisons and shifts below.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) { cp = c; return 1; }
    std::size_t len;
    char32_t min;
    // `min` is the smallest code point that needs this length, kept for the overlong check at the
    // end.
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    // Callers keep i below s.size(), so the subtraction cannot wrap.
    if (s.size() - i < len) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, and is refused as overlong.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

std::string Utf16LeToUtf8(ByteView units) {
    return Utf16Decode(units.Size() / 2, [&](std::size_t i) { return char32_t(units.U16(2 * i)); });
}

std::string Utf16ToUtf8(std::u16string_view units) {
    return Utf16Decode(units.size(), [&](std::size_t i) { return char32_t(units[i]); });
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        std::size_t len = DecodeUtf8(text, i, cp);
        // Advancing one byte lets decoding pick up at the next valid sequence; a cut-off E2 82
        // therefore yields two U+FFFD.
        if (len == 0) { cp = 0xFFFD; len = 1; }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        char32_t cp = c;
        // Bytes from A0 up already equal their code points, so only this range needs the table.
        if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0) cp = kCp1252High[c - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp;
        std::size_t len = DecodeUtf8(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string DisplayText(std::string_view bytes) {
    // Windows-1252 text that happens to form valid UTF-8 is taken as UTF-8: C3 A9 shows as one
    // letter, a lone E9 goes through the fallback.
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

std::string CollapseRuns(std::string_view s, char ch) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size() && s[i] == ch) ++i;  // a leading run goes entirely...
    // ...except on paths: dropping the root's "/" would make every absolute
    // path relative.
    if (ch == '/' && i > 0) out += '/';
    for (; i < s.size(); ++i) {
        // A run at the end keeps one character: "//a//b//" becomes "/a/b/" for '/'.
        if (s[i] == ch && !out.empty() && out.back() == ch) continue;
        out += s[i];
    }
    return out;
}

std::string ReplaceChar(std::string_view s, char from, char to) {
    std::string out(s);
    for (char& c : out)
        if (c == from) c = to;
    return out;
}

std::vector<std::string> SplitList(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Start may equal the size, after a final ";" or for an empty list; that round finds an empty
    // entry, drops it and ends the loop.
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view entry = list.substr(start, end - start);
        while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t')) entry.remove_prefix(1);
        while (!entry.empty() && (entry.back() == ' ' || entry.back() == '\t')) entry.remove_suffix(1);
        if (!entry.empty()) out.emplace_back(entry);
        start = end + 1;
    }
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Only ASCII letters fold, whatever the locale; bytes from 0x80 up must match exactly.
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    // The measuring pass uses up `ap`, so the writing pass needs its own copy.
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out;
    // An error (negative) or an empty result both return an empty string.
    if (n > 0) {
        // One extra byte holds the terminating null, then is cut off: "42" needs 3, ends at 2.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap2);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(ap2);
    return out;
}

}  // namespace trovex
