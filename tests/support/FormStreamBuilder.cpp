/*
 * Appends the pieces of a form stream to one ByteWriter in the order of the calls, and every call
 * returns the builder so that calls chain. Most value calls write a type byte and then their data,
 * while names and list ends are bare bytes. Nesting is not tracked, so the caller closes each
 * object, list and collection in turn.
 */
#include "FormStreamBuilder.h"

namespace trovex::test {

namespace {
// The position is the byte written: vaList is 1, vaInt32 is 4, vaInt64 is 19. An entry inserted in
// the middle would renumber all that follow.
enum : std::uint8_t {
    vaNull,
    vaList,
    vaInt8,
    vaInt16,
    vaInt32,
    vaExtended,
    vaString,
    vaIdent,
    vaFalse,
    vaTrue,
    vaBinary,
    vaSet,
    vaLString,
    vaNil,
    vaCollection,
    vaSingle,
    vaCurrency,
    vaDate,
    vaWString,
    vaInt64
};
}  // namespace

FormStreamBuilder& FormStreamBuilder::Signature() { return Bytes("TPF0"); }

FormStreamBuilder& FormStreamBuilder::Object(std::string_view className, std::string_view name) {
    return Name(className).Name(name);
}

FormStreamBuilder& FormStreamBuilder::Object(std::string_view className, std::string_view name,
                                             std::uint8_t flags, std::int32_t position) {
    // Flags 2 give 0xF2 and a position; flags 5 give 0xF5 and `position` is ignored. The position
    // goes through Int32, so it carries its own type byte.
    Byte(0xF0 | flags);
    if (flags & 2) Int32(position);
    return Object(className, name);
}

FormStreamBuilder& FormStreamBuilder::Name(std::string_view name) {
    // The length keeps only its low 8 bits, but all the characters are written: a name of 300
    // bytes gets the length 44.
    w_.U8(static_cast<std::uint8_t>(name.size()));
    w_.Bytes(name);
    return *this;
}

// The same byte as Null() and Name("") write; only its place in the stream tells them apart.
FormStreamBuilder& FormStreamBuilder::End() { return Byte(0); }
FormStreamBuilder& FormStreamBuilder::Byte(std::uint8_t b) {
    w_.U8(b);
    return *this;
}
FormStreamBuilder& FormStreamBuilder::Bytes(std::string_view bytes) {
    w_.Bytes(bytes);
    return *this;
}

FormStreamBuilder& FormStreamBuilder::Null() { return Byte(vaNull); }
FormStreamBuilder& FormStreamBuilder::List() { return Byte(vaList); }
FormStreamBuilder& FormStreamBuilder::Int8(std::int8_t v) {
    w_.U8(vaInt8).U8(static_cast<std::uint8_t>(v));
    return *this;
}
FormStreamBuilder& FormStreamBuilder::Int16(std::int16_t v) {
    w_.U8(vaInt16).U16(static_cast<std::uint16_t>(v));
    return *this;
}
FormStreamBuilder& FormStreamBuilder::Int32(std::int32_t v) {
    w_.U8(vaInt32).U32(static_cast<std::uint32_t>(v));
    return *this;
}
FormStreamBuilder& FormStreamBuilder::Int64(std::int64_t v) {
    w_.U8(vaInt64).U64(static_cast<std::uint64_t>(v));
    return *this;
}

// Ten bytes follow the type byte, the mantissa first. The mantissa holds its leading 1 explicitly,
// so 1.0 is 0x8000000000000000 with 0x3FFF.
FormStreamBuilder& FormStreamBuilder::Extended(std::uint64_t mantissa, std::uint16_t signAndExponent) {
    w_.U8(vaExtended).U64(mantissa).U16(signAndExponent);
    return *this;
}

FormStreamBuilder& FormStreamBuilder::String(std::string_view s) {
    Byte(vaString);
    return Name(s);
}
FormStreamBuilder& FormStreamBuilder::Ident(std::string_view s) {
    Byte(vaIdent);
    return Name(s);
}
FormStreamBuilder& FormStreamBuilder::False() { return Byte(vaFalse); }
FormStreamBuilder& FormStreamBuilder::True() { return Byte(vaTrue); }

FormStreamBuilder& FormStreamBuilder::Binary(const std::vector<std::uint8_t>& data) {
    w_.U8(vaBinary).U32(static_cast<std::uint32_t>(data.size())).Bytes(ByteView(data.data(), data.size()));
    return *this;
}

// The empty name closes the set, so an empty element would end it early.
FormStreamBuilder& FormStreamBuilder::Set(std::initializer_list<std::string_view> elements) {
    Byte(vaSet);
    for (auto e : elements) Name(e);
    return Name("");
}

FormStreamBuilder& FormStreamBuilder::LString(std::string_view s) {
    w_.U8(vaLString).U32(static_cast<std::uint32_t>(s.size())).Bytes(s);
    return *this;
}

FormStreamBuilder& FormStreamBuilder::Nil() { return Byte(vaNil); }
FormStreamBuilder& FormStreamBuilder::Collection() { return Byte(vaCollection); }
FormStreamBuilder& FormStreamBuilder::Item() { return Byte(vaList); }
// The index is a complete Int32 value with its type byte: index 5 writes 4, then 5 in 32 bits,
// then 1.
FormStreamBuilder& FormStreamBuilder::IndexedItem(std::int32_t index) { return Int32(index).Item(); }
FormStreamBuilder& FormStreamBuilder::Single(std::uint32_t bits) {
    w_.U8(vaSingle).U32(bits);
    return *this;
}
FormStreamBuilder& FormStreamBuilder::Currency(std::int64_t scaled) {
    w_.U8(vaCurrency).U64(static_cast<std::uint64_t>(scaled));
    return *this;
}
FormStreamBuilder& FormStreamBuilder::Date(std::uint64_t bits) {
    w_.U8(vaDate).U64(bits);
    return *this;
}

FormStreamBuilder& FormStreamBuilder::WString(std::u16string_view s) {
    // The length counts UTF-16 units, not bytes; a surrogate pair counts as two.
    w_.U8(vaWString).U32(static_cast<std::uint32_t>(s.size()));
    for (char16_t c : s) w_.U16(c);
    return *this;
}

}  // namespace trovex::test
