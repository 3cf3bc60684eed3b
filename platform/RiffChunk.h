// A RIFF chunk written through a ByteWriter: the four-letter id, the size,
// and for "RIFF" and "LIST" the form type. The size is filled in when the
// chunk closes (at the end of its scope), and an odd-sized chunk gets the
// pad byte that its size does not count, as RIFF files (AVI, WAVE) require.
#pragma once

#include <string_view>

#include "ByteWriter.h"

namespace trovex {

class RiffChunk {
public:
    RiffChunk(ByteWriter& out, std::string_view id, std::string_view form = {}) : out_(out) {
        out_.Bytes(id);
        sizeAt_ = out_.Size();
        out_.U32(0);
        if (!form.empty()) out_.Bytes(form);
    }
    ~RiffChunk() {
        out_.PatchU32(sizeAt_, static_cast<std::uint32_t>(out_.Size() - sizeAt_ - 4));
        if (out_.Size() % 2) out_.U8(0);
    }
    RiffChunk(const RiffChunk&) = delete;
    RiffChunk& operator=(const RiffChunk&) = delete;

private:
    ByteWriter& out_;
    std::size_t sizeAt_;
};

}  // namespace trovex
