// Little-endian writer that mirrors Reader: file images (.BMP, .ICO, .CUR)
// and test fixtures are assembled with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ByteView.h"

namespace trovex {

class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::vector<std::uint8_t>& target) : out_(&target) {}

    ByteWriter& U8(std::uint8_t v) { Out().push_back(v); return *this; }
    ByteWriter& U16(std::uint16_t v) { U8(v & 0xFF); return U8(v >> 8); }
    ByteWriter& U32(std::uint32_t v) { U16(v & 0xFFFF); return U16(v >> 16); }
    ByteWriter& U64(std::uint64_t v) { U32(static_cast<std::uint32_t>(v)); return U32(static_cast<std::uint32_t>(v >> 32)); }
    ByteWriter& Bytes(ByteView b) { Out().insert(Out().end(), b.begin(), b.end()); return *this; }
    ByteWriter& Bytes(std::string_view s) { return Bytes(ByteView(s)); }
    ByteWriter& Fill(std::size_t count, std::uint8_t value = 0) { Out().insert(Out().end(), count, value); return *this; }
    // Pads with zero bytes to a multiple of `alignment`.
    ByteWriter& Align(std::size_t alignment) {
        while (Out().size() % alignment != 0) Out().push_back(0);
        return *this;
    }
    // Overwrites an already written 16- or 32-bit value (offsets filled in later).
    void PatchU16(std::size_t at, std::uint16_t v) { Out()[at] = v & 0xFF; Out()[at + 1] = v >> 8; }
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) Out()[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    std::size_t Size() const { return out_ ? out_->size() : own_.size(); }
    const std::vector<std::uint8_t>& Buffer() const { return out_ ? *out_ : own_; }
    std::vector<std::uint8_t> Take() { return std::move(Out()); }
    ByteView View() const { return ByteView(Buffer().data(), Buffer().size()); }

private:
    std::vector<std::uint8_t>& Out() { return out_ ? *out_ : own_; }
    std::vector<std::uint8_t>* out_ = nullptr;
    std::vector<std::uint8_t> own_;
};

}  // namespace trovex
