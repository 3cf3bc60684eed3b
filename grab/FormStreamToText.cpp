#include "FormStreamToText.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "FloatText.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// Value type bytes of the stream.
enum ValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
};

// Object prefix flags (low four bits of a byte 0xF0..0xFF before the class name).
constexpr std::uint8_t ffInherited = 1;
constexpr std::uint8_t ffChildPos = 2;
constexpr std::uint8_t ffInline = 4;

// Strings longer than this start on a line of their own, and are cut into
// pieces of this many characters joined by " +".
constexpr std::size_t StringLineChars = 64;
// Binary data is written in lines of this many bytes.
constexpr std::size_t BinaryLineBytes = 32;

// Raised by every read that runs past the end of the stream; the conversion
// turns it into an eFormStreamError that says the stream ends early.
struct StreamEnd : std::runtime_error {
    explicit StreamEnd(const std::string& message) : std::runtime_error(message) {}
};

// Length of the UTF-8 sequence that starts at `at`, or 1 when there is none.
// Programs built with Free Pascal keep UTF-8 in their 8-bit strings; a line
// cut inside such a character would make the whole text undecodable.
std::size_t Utf8SequenceAt(ByteView s, std::size_t at) {
    std::uint8_t lead = s.U8(at);
    std::size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 1;
    if (n == 1 || !s.Contains(at, n)) return 1;
    std::string_view seq(reinterpret_cast<const char*>(s.Data() + at), n);
    return IsValidUtf8(seq) ? n : 1;
}

class Converter {
public:
    explicit Converter(ByteView input) : in_(input) {}

    std::string Run() {
        static constexpr std::string_view signature = "TPF0";
        if (!in_.View().Contains(0, 4) ||
            std::string_view(reinterpret_cast<const char*>(in_.View().Data()), 4) != signature)
            throw eFormStreamError("Not a form stream: the bytes at offset 0 are not the signature \"TPF0\"");
        in_.Skip(4, "signature");
        Object(0);
        return std::move(out_);
    }

private:
    Reader<StreamEnd> in_;
    std::string out_;
    int depth_ = 0;

    // Counts one level of nesting for as long as it lives.
    class Nesting {
    public:
        Nesting(Converter& c, std::size_t offset) : c_(c) {
            if (c_.depth_ >= MaxFormNesting)
                throw eFormStreamError(Format("The form stream nests deeper than %d levels at offset %zu",
                                              MaxFormNesting, offset));
            ++c_.depth_;
        }
        ~Nesting() { --c_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Converter& c_;
    };

    void Indent(int level) { out_.append(static_cast<std::size_t>(level) * 2, ' '); }
    // Every line end checks the size; a line itself cannot outgrow its share
    // of the stream by much.
    void LineEnd() {
        out_ += "\r\n";
        if (out_.size() > MaxFormTextSize)
            throw eFormStreamError(Format("The text form grows beyond %zu MiB at offset %zu",
                                          MaxFormTextSize >> 20, in_.Position()));
    }
    void NewLine(int level) {
        LineEnd();
        Indent(level);
    }

    std::uint8_t Peek(std::string_view what) {
        std::uint8_t b = in_.U8(what);
        in_.Seek(in_.Position() - 1, what);
        return b;
    }

    ByteView ShortString(std::string_view what) {
        std::uint8_t length = in_.U8(what);
        return in_.Take(length, what);
    }
    void Append(ByteView bytes) { out_.append(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()); }

    // A 32-bit length or count; a negative one cannot be meant.
    std::uint32_t Length(std::string_view what) {
        std::size_t at = in_.Position();
        std::int32_t n = in_.I32(what);
        if (n < 0)
            throw eFormStreamError(
                Format("Negative %.*s %d at offset %zu", static_cast<int>(what.size()), what.data(), n, at));
        return static_cast<std::uint32_t>(n);
    }

    std::optional<std::int64_t> Integer(std::uint8_t type) {
        switch (type) {
            case vaInt8: return in_.I8("8-bit integer");
            case vaInt16: return in_.I16("16-bit integer");
            case vaInt32: return in_.I32("32-bit integer");
            case vaInt64: return in_.I64("64-bit integer");
            default: return std::nullopt;
        }
    }

    void Object(int level) {
        std::size_t at = in_.Position();
        Nesting nesting(*this, at);
        std::uint8_t flags = 0;
        std::optional<std::int64_t> position;
        if ((Peek("object") & 0xF0) == 0xF0) {
            flags = in_.U8("object prefix") & 0x0F;
            if (flags & ffChildPos) {
                std::size_t typeAt = in_.Position();
                std::uint8_t type = in_.U8("child position");
                // Any integer value, the 64-bit one included.
                position = Integer(type);
                if (!position)
                    throw eFormStreamError(Format(
                        "The child position at offset %zu is not an integer (value type %u)", typeAt, type));
            }
        }
        ByteView className = ShortString("class name");
        ByteView objectName = ShortString("object name");

        Indent(level);
        out_ += (flags & ffInherited) ? "inherited " : (flags & ffInline) ? "inline " : "object ";
        if (!objectName.Empty()) {
            Append(objectName);
            out_ += ": ";
        }
        Append(className);
        if (position) out_ += " [" + std::to_string(*position) + "]";
        LineEnd();

        Properties(level + 1);
        while (Peek("child object") != 0) Object(level + 1);
        in_.Skip(1, "child object");

        Indent(level);
        out_ += "end";
        LineEnd();
    }

    // Properties up to the empty name that ends them, one line each.
    void Properties(int level) {
        for (;;) {
            ByteView name = ShortString("property name");
            if (name.Empty()) return;
            Indent(level);
            Append(name);
            out_ += " = ";
            Value(level);
            LineEnd();
        }
    }

    void Value(int level) {
        std::size_t at = in_.Position();
        ValueOfType(in_.U8("value type"), at, level);
    }

    void ValueOfType(std::uint8_t type, std::size_t at, int level) {
        switch (type) {
            case vaNull: out_ += "Null"; return;
            case vaFalse: out_ += "False"; return;
            case vaTrue: out_ += "True"; return;
            case vaNil: out_ += "nil"; return;
            case vaInt8:
            case vaInt16:
            case vaInt32:
            case vaInt64: out_ += std::to_string(*Integer(type)); return;
            case vaExtended: {
                ByteView v = in_.Take(10, "extended value");
                out_ += ExtendedToText(v.U64(0), v.U16(8));
                return;
            }
            case vaSingle: out_ += SingleToText(in_.U32("single value")) + "s"; return;
            case vaCurrency: out_ += CurrencyToText(in_.I64("currency value")) + "c"; return;
            case vaDate: out_ += DoubleToText(in_.U64("date value")) + "d"; return;
            case vaIdent: Append(ShortString("identifier")); return;
            case vaString: EightBitString(ShortString("string"), level); return;
            case vaLString: {
                std::uint32_t length = Length("long string length");
                EightBitString(in_.Take(length, "long string"), level);
                return;
            }
            case vaWString: {
                std::uint32_t count = Length("wide string length");
                WideString(in_.Take(static_cast<std::uint64_t>(count) * 2, "wide string"), level);
                return;
            }
            case vaBinary: {
                std::uint32_t count = Length("binary byte count");
                Binary(in_.Take(count, "binary data"), level);
                return;
            }
            case vaSet: Set(); return;
            case vaList: List(at, level); return;
            case vaCollection: Collection(at, level); return;
        }
        throw eFormStreamError(Format("Unknown value type %u at offset %zu", type, at));
    }

    void Set() {
        out_ += "[";
        bool first = true;
        for (;;) {
            ByteView element = ShortString("set element");
            if (element.Empty()) break;
            if (!first) out_ += ", ";
            Append(element);
            first = false;
        }
        out_ += "]";
    }

    void List(std::size_t at, int level) {
        Nesting nesting(*this, at);
        out_ += "(";
        for (;;) {
            std::size_t valueAt = in_.Position();
            std::uint8_t type = in_.U8("list value");
            if (type == vaNull) break;
            NewLine(level + 1);
            ValueOfType(type, valueAt, level + 1);
        }
        out_ += ")";
    }

    void Collection(std::size_t at, int level) {
        Nesting nesting(*this, at);
        out_ += "<";
        for (;;) {
            std::size_t itemAt = in_.Position();
            std::uint8_t type = in_.U8("collection item");
            if (type == vaNull) break;
            std::optional<std::int64_t> index;
            if (type == vaInt8 || type == vaInt16 || type == vaInt32) {
                index = Integer(type);
                itemAt = in_.Position();
                type = in_.U8("collection item");
            }
            if (type != vaList)
                throw eFormStreamError(Format(
                    "The collection item at offset %zu does not start with a property list (value type %u)",
                    itemAt, type));
            NewLine(level + 1);
            out_ += "item";
            if (index) out_ += " [" + std::to_string(*index) + "]";
            LineEnd();
            Properties(level + 2);
            Indent(level + 1);
            out_ += "end";
        }
        out_ += ">";
    }

    void Binary(ByteView data, int level) {
        static constexpr char hex[] = "0123456789ABCDEF";
        out_ += "{";
        for (std::size_t i = 0; i < data.Size(); ++i) {
            if (data.Size() >= BinaryLineBytes && i % BinaryLineBytes == 0) NewLine(level + 1);
            out_ += hex[data.U8(i) >> 4];
            out_ += hex[data.U8(i) & 0x0F];
        }
        out_ += "}";
    }

    // The string form shared by 8-bit and wide strings: runs of printable
    // characters in apostrophes, every other character as "#" + its code,
    // cut into pieces of 64 characters joined by " +". `code(i)` gives the
    // code of character i; `appendPrintable(i)` appends the printable
    // character i together with any that must not be parted from it, and
    // returns how many characters it took.
    template <class CodeAt, class AppendPrintable>
    void StringForm(std::size_t count, int level, CodeAt code, AppendPrintable appendPrintable) {
        if (count == 0) {
            out_ += "''";
            return;
        }
        if (count > StringLineChars) NewLine(level + 1);
        bool inRun = false;
        std::size_t onLine = 0;
        for (std::size_t i = 0; i < count;) {
            if (onLine >= StringLineChars) {
                if (inRun) out_ += '\'';
                inRun = false;
                out_ += " +";
                NewLine(level + 1);
                onLine = 0;
            }
            std::uint32_t c = code(i);
            if (c >= 32 && c != '\'' && c < 256) {
                if (!inRun) out_ += '\'';
                inRun = true;
                std::size_t n = appendPrintable(i);
                i += n;
                onLine += n;
            } else {
                if (inRun) out_ += '\'';
                inRun = false;
                out_ += '#';
                out_ += std::to_string(c);
                ++i;
                ++onLine;
            }
        }
        if (inRun) out_ += '\'';
    }

    void EightBitString(ByteView s, int level) {
        StringForm(
            s.Size(), level, [&](std::size_t i) -> std::uint32_t { return s.U8(i); },
            [&](std::size_t i) {
                std::size_t n = Utf8SequenceAt(s, i);
                Append(ByteView(s.Data() + i, n));
                return n;
            });
    }

    // Wide characters below 256 are written as that one byte; all others
    // (and so both halves of a surrogate pair) as "#" + code.
    void WideString(ByteView units, int level) {
        StringForm(
            units.Size() / 2, level, [&](std::size_t i) -> std::uint32_t { return units.U16(2 * i); },
            [&](std::size_t i) {
                out_ += static_cast<char>(units.U16(2 * i));
                return std::size_t{1};
            });
    }
};

}  // namespace

std::string FormStreamToText(ByteView input) {
    try {
        return Converter(input).Run();
    } catch (const StreamEnd& e) {
        throw eFormStreamError(std::string("The form stream ends early: ") + e.what());
    }
}

}  // namespace trovex
