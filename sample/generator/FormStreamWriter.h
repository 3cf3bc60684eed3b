// Writes a compiled form: "TPF0", then one object with its class name,
// name, properties (each a name and a typed value) and child objects; a zero
// byte ends each list of properties and each list of children.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteWriter.h"

namespace trovex::sample {

class FormStreamWriter {
public:
    FormStreamWriter();

    // Properties follow until the first child begins or the object ends.
    void BeginObject(std::string_view className, std::string_view name);
    void EndObject();

    // Written in the smallest of the 8-, 16- and 32-bit kinds that holds it.
    void Integer(std::string_view property, std::int32_t value);
    // A short string up to 255 characters, a long string beyond.
    void String(std::string_view property, std::string_view text);
    void Identifier(std::string_view property, std::string_view identifier);
    void Boolean(std::string_view property, bool value);
    void Set(std::string_view property, const std::vector<std::string>& elements);
    void Binary(std::string_view property, const std::vector<std::uint8_t>& bytes);

    // The finished stream; every object must have ended.
    std::vector<std::uint8_t> Take();

private:
    enum class Stage { Properties, Children };
    void ShortString(std::string_view text);
    void Property(std::string_view name);

    ByteWriter out_;
    std::vector<Stage> open_;
};

}  // namespace trovex::sample
