// One bounded window onto untrusted bytes, and a cursor over it.
//
// Every read of bytes that come from a scanned file, a resource template, a
// form stream or an article goes through these two classes. Range checks
// compare against the remaining bytes in 64-bit arithmetic, so an offset or a
// length taken from the file can never wrap around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trovex {

class ByteView {
public:
    constexpr ByteView() = default;
    constexpr ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    ByteView(std::string_view s)
        : data_(reinterpret_cast<const std::uint8_t*>(s.data())), size_(s.size()) {}

    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }

    // True when [offset, offset + length) lies inside the view.
    bool Contains(std::uint64_t offset, std::uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    // The part [offset, offset + length) clipped to the view; empty when the
    // offset lies past the end.
    ByteView Clip(std::uint64_t offset, std::uint64_t length) const {
        if (offset >= size_) return {};
        std::uint64_t rest = size_ - offset;
        return ByteView(data_ + offset, static_cast<std::size_t>(length < rest ? length : rest));
    }

    // Unchecked little-endian accessors, for use after one Contains() check
    // of the whole fixed structure.
    std::uint8_t U8(std::size_t at) const { return data_[at]; }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
    }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(data_[at]) | (static_cast<std::uint32_t>(data_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(data_[at + 2]) << 16) |
               (static_cast<std::uint32_t>(data_[at + 3]) << 24);
    }
    std::uint64_t U64(std::size_t at) const {
        return static_cast<std::uint64_t>(U32(at)) | (static_cast<std::uint64_t>(U32(at + 4)) << 32);
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// The message used by every checked read that would leave its view.
std::string RangeErrorText(std::string_view what, std::uint64_t offset, std::uint64_t length,
                           std::uint64_t available);

// Checked reads at an absolute offset. Error is the exception type of the
// calling layer; it must be constructible from a std::string.
template <class Error>
ByteView SliceOrThrow(ByteView v, std::uint64_t offset, std::uint64_t length, std::string_view what) {
    if (!v.Contains(offset, length)) throw Error(RangeErrorText(what, offset, length, v.Size()));
    return ByteView(v.Data() + offset, static_cast<std::size_t>(length));
}
template <class Error>
std::uint8_t U8At(ByteView v, std::uint64_t offset, std::string_view what) {
    return SliceOrThrow<Error>(v, offset, 1, what).U8(0);
}
template <class Error>
std::uint16_t U16At(ByteView v, std::uint64_t offset, std::string_view what) {
    return SliceOrThrow<Error>(v, offset, 2, what).U16(0);
}
template <class Error>
std::uint32_t U32At(ByteView v, std::uint64_t offset, std::string_view what) {
    return SliceOrThrow<Error>(v, offset, 4, what).U32(0);
}

// A read cursor over a view. Each read names what it reads, so a failure
// says which structure of the input was cut short.
template <class Error>
class Reader {
public:
    explicit Reader(ByteView view, std::size_t position = 0) : view_(view), pos_(position) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return pos_ <= view_.Size() ? view_.Size() - pos_ : 0; }
    bool AtEnd() const { return Remaining() == 0; }
    ByteView View() const { return view_; }

    void Seek(std::uint64_t position, std::string_view what) {
        if (position > view_.Size()) throw Error(RangeErrorText(what, position, 0, view_.Size()));
        pos_ = static_cast<std::size_t>(position);
    }
    void Skip(std::uint64_t count, std::string_view what) { Take(count, what); }

    ByteView Take(std::uint64_t count, std::string_view what) {
        ByteView b = SliceOrThrow<Error>(view_, pos_, count, what);
        pos_ += static_cast<std::size_t>(count);
        return b;
    }
    std::uint8_t U8(std::string_view what) { return Take(1, what).U8(0); }
    std::uint16_t U16(std::string_view what) { return Take(2, what).U16(0); }
    std::uint32_t U32(std::string_view what) { return Take(4, what).U32(0); }
    std::uint64_t U64(std::string_view what) { return Take(8, what).U64(0); }
    std::int8_t I8(std::string_view what) { return static_cast<std::int8_t>(U8(what)); }
    std::int16_t I16(std::string_view what) { return static_cast<std::int16_t>(U16(what)); }
    std::int32_t I32(std::string_view what) { return static_cast<std::int32_t>(U32(what)); }
    std::int64_t I64(std::string_view what) { return static_cast<std::int64_t>(U64(what)); }

    // Moves to the next multiple of `alignment` relative to the view's start.
    void Align(std::size_t alignment, std::string_view what) {
        std::size_t rem = pos_ % alignment;
        if (rem != 0) Skip(alignment - rem, what);
    }

private:
    ByteView view_;
    std::size_t pos_;
};

}  // namespace trovex
