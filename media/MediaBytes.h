// The bytes of one clip or sound, kept alive for as long as a decoder reads
// them: a copy of a resource's bytes, or a file mapped into memory. Copies
// of a MediaBytes share the bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ByteView.h"

namespace trovex {

class MediaBytes {
public:
    MediaBytes() = default;

    static MediaBytes Copy(ByteView bytes);
    static MediaBytes Own(std::vector<std::uint8_t> bytes);
    // Maps a regular file; throws MediaError when it cannot be opened or is
    // empty.
    static MediaBytes MapFile(const std::string& path);

    ByteView View() const { return view_; }
    std::size_t Size() const { return view_.Size(); }

private:
    std::shared_ptr<const void> keep_;
    ByteView view_;
};

}  // namespace trovex
