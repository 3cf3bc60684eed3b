// Where the article decoder puts what it decodes: the attachment writer in a
// session, a buffer in the tests. The decoder itself does no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trovex {

enum class Encoding { None, UU, Base64, YEnc };

// An attachment as its article announces it.
struct AttachmentStart {
    // The file name, already reduced to its last path component; the sink
    // makes it safe for the file system.
    std::string name;
    Encoding encoding = Encoding::None;
    // yEnc only: the size of the whole file, and for a file posted in
    // several parts this part's number, the number of parts and the
    // 1-based, inclusive range of the file's bytes that this part carries.
    std::uint64_t fileSize = 0;
    std::uint32_t part = 0;
    std::uint32_t total = 0;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;

    bool MultiPart() const { return encoding == Encoding::YEnc && part != 0; }
};

class AttachmentSink {
public:
    virtual ~AttachmentSink() = default;
    // Opens the output for an attachment; false when it cannot be created
    // (the article then yields no file).
    virtual bool Open(const AttachmentStart& start) = 0;
    // Decoded bytes, in order.
    virtual void Write(std::string_view bytes) = 0;
};

}  // namespace trovex
