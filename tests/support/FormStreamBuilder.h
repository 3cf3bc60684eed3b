// Builds compiled form streams ("TPF0") for tests, value by value. Each call
// writes exactly the bytes its name says; nothing is checked, so damaged
// streams are as easy to write as sound ones.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteWriter.h"

namespace trovex::test {

class FormStreamBuilder {
public:
    // The four signature bytes.
    FormStreamBuilder& Signature();
    // An object header: class name and object name, without prefix.
    FormStreamBuilder& Object(std::string_view className, std::string_view name);
    // An object header with the prefix byte 0xF0 | flags (1 inherited,
    // 2 child position, 4 inline); with flag 2 a 32-bit integer value follows.
    FormStreamBuilder& Object(std::string_view className, std::string_view name, std::uint8_t flags,
                              std::int32_t position = 0);
    // A short string: one length byte and the characters (a property name, a
    // set element). Empty, it is the end of a property or element list.
    FormStreamBuilder& Name(std::string_view name);
    // The zero byte that ends properties, children, lists and collections.
    FormStreamBuilder& End();
    // Raw bytes.
    FormStreamBuilder& Byte(std::uint8_t b);
    FormStreamBuilder& Bytes(std::string_view bytes);

    // Values: the type byte and the data.
    FormStreamBuilder& Null();
    FormStreamBuilder& List();  // values follow, then End()
    FormStreamBuilder& Int8(std::int8_t v);
    FormStreamBuilder& Int16(std::int16_t v);
    FormStreamBuilder& Int32(std::int32_t v);
    FormStreamBuilder& Int64(std::int64_t v);
    FormStreamBuilder& Extended(std::uint64_t mantissa, std::uint16_t signAndExponent);
    FormStreamBuilder& String(std::string_view s);  // short string (at most 255 bytes)
    FormStreamBuilder& Ident(std::string_view s);
    FormStreamBuilder& False();
    FormStreamBuilder& True();
    FormStreamBuilder& Binary(const std::vector<std::uint8_t>& data);
    FormStreamBuilder& Set(std::initializer_list<std::string_view> elements);
    FormStreamBuilder& LString(std::string_view s);
    FormStreamBuilder& Nil();
    FormStreamBuilder& Collection();  // items follow (Item / IndexedItem ... End), then End()
    FormStreamBuilder& Item();                         // the byte 1 that opens an item's properties
    FormStreamBuilder& IndexedItem(std::int32_t index);  // a 32-bit index, then the byte 1
    FormStreamBuilder& Single(std::uint32_t bits);
    FormStreamBuilder& Currency(std::int64_t scaled);
    FormStreamBuilder& Date(std::uint64_t bits);
    FormStreamBuilder& WString(std::u16string_view s);

    const std::vector<std::uint8_t>& Data() const { return w_.Buffer(); }
    ByteView View() const { return w_.View(); }
    std::size_t Size() const { return w_.Size(); }

private:
    ByteWriter w_;
};

}  // namespace trovex::test
