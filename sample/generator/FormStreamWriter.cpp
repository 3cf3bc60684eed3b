/*
 * Serialises a tree of objects depth first, straight into a byte buffer, with no tree kept in
 * memory. The stack open_ holds one stage per unfinished object and decides which zero bytes are
 * due and whether properties are still allowed. Callers therefore nest BeginObject and EndObject
 * in pairs, write an object's properties before its first child, and call Take last.
 */
#include "FormStreamWriter.h"

#include <limits>
#include <stdexcept>

namespace trovex::sample {

namespace {

// The byte written ahead of each value tells a reader how to parse what follows, so these numbers
// are part of the stream format.
enum ValueType : std::uint8_t {
    kInt8 = 2,
    kInt16 = 3,
    kInt32 = 4,
    kString = 6,
    kIdent = 7,
    kFalse = 8,
    kTrue = 9,
    kBinary = 10,
    kSet = 11,
    kLongString = 12,
};

}  // namespace

FormStreamWriter::FormStreamWriter() { out_.Bytes("TPF0"); }

void FormStreamWriter::ShortString(std::string_view text) {
    if (text.size() > 255) throw std::logic_error("short string too long");
    out_.U8(static_cast<std::uint8_t>(text.size())).Bytes(text);
}

void FormStreamWriter::BeginObject(std::string_view className, std::string_view name) {
    if (!open_.empty() && open_.back() == Stage::Properties) {
        out_.U8(0);  // the parent's properties end where its first child begins
        open_.back() = Stage::Children;
    }
    ShortString(className);
    ShortString(name);
    open_.push_back(Stage::Properties);
}

void FormStreamWriter::EndObject() {
    if (open_.empty()) throw std::logic_error("no object to end");
    // An object without children still owes both end marks, so it closes with two zeros; one with
    // children closes with one, as BeginObject wrote the other.
    if (open_.back() == Stage::Properties) out_.U8(0);
    out_.U8(0);
    open_.pop_back();
}

void FormStreamWriter::Property(std::string_view name) {
    // Checked before anything is written, so a refused property leaves no bytes behind.
    if (open_.empty() || open_.back() != Stage::Properties)
        throw std::logic_error("properties come before the children");
    ShortString(name);
}

void FormStreamWriter::Integer(std::string_view property, std::int32_t value) {
    Property(property);
    // The ranges are signed: 100 and -1 take the 8-bit kind, while 200 already needs 16 bits.
    if (value >= std::numeric_limits<std::int8_t>::min() && value <= std::numeric_limits<std::int8_t>::max())
        out_.U8(kInt8).U8(static_cast<std::uint8_t>(value));
    else if (value >= std::numeric_limits<std::int16_t>::min() &&
             value <= std::numeric_limits<std::int16_t>::max())
        out_.U8(kInt16).U16(static_cast<std::uint16_t>(value));
    else
        out_.U8(kInt32).U32(static_cast<std::uint32_t>(value));
}

void FormStreamWriter::String(std::string_view property, std::string_view text) {
    Property(property);
    if (text.size() <= 255) {
        out_.U8(kString);
        ShortString(text);
    } else {
        out_.U8(kLongString).U32(static_cast<std::uint32_t>(text.size())).Bytes(text);
    }
}

void FormStreamWriter::Identifier(std::string_view property, std::string_view identifier) {
    Property(property);
    out_.U8(kIdent);
    ShortString(identifier);
}

void FormStreamWriter::Boolean(std::string_view property, bool value) {
    Property(property);
    // The type byte is the whole value; no data follows it.
    out_.U8(value ? kTrue : kFalse);
}

void FormStreamWriter::Set(std::string_view property, const std::vector<std::string>& elements) {
    Property(property);
    out_.U8(kSet);
    for (const std::string& e : elements) ShortString(e);
    // The end mark looks like the length byte of an empty string, so elements must not be empty.
    out_.U8(0);
}

void FormStreamWriter::Binary(std::string_view property, const std::vector<std::uint8_t>& bytes) {
    Property(property);
    out_.U8(kBinary)
        .U32(static_cast<std::uint32_t>(bytes.size()))
        .Bytes(ByteView(bytes.data(), bytes.size()));
}

std::vector<std::uint8_t> FormStreamWriter::Take() {
    if (!open_.empty()) throw std::logic_error("an object is still open");
    return out_.Take();
}

}  // namespace trovex::sample
