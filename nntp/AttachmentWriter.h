// Writes the attachments of a group's articles into the group's folder.
//
// A file is written under a temporary name and gets its own name only when
// its article has ended, so an interrupted download never leaves a
// truncated file under the real name; links are never followed. A yEnc file
// posted in several parts is assembled at its offsets in NAME.part as the
// parts arrive, over several sessions if need be, with the list of parts
// received so far beside it (".NAME.part.map"); it gets its name once every
// part is there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "AttachmentSink.h"

namespace trovex {

struct ArticleResult;

class AttachmentWriter : public AttachmentSink {
public:
    // Names longer than this (in bytes) are shortened: the file system takes
    // 255, and the temporary names of a file in parts add to it.
    static constexpr std::size_t kMaxNameBytes = 200;

    // How an article's attachment ended.
    struct Outcome {
        std::string name;        // the file's name in the folder; empty when none was written
        bool complete = false;   // the file stands under its name
        bool failedCheck = false;  // yEnc: a size or CRC did not match
        std::uint32_t part = 0, total = 0;  // yEnc parts: this part, and the number of parts
        std::uint32_t partsHave = 0;        // yEnc parts received so far, this one included
    };

    // `folder` ends in "/".
    explicit AttachmentWriter(std::string folder);
    ~AttachmentWriter() override;
    AttachmentWriter(const AttachmentWriter&) = delete;
    AttachmentWriter& operator=(const AttachmentWriter&) = delete;

    bool Open(const AttachmentStart& start) override;
    void Write(std::string_view bytes) override;

    // The article has ended: the file is closed and gets its name.
    Outcome Finish(const ArticleResult& result);
    // The download was interrupted: the temporary file goes.
    void Abandon();

    bool IsOpen() const { return fd_ >= 0; }
    // Why the last Open or Write failed (the system's text).
    const std::string& Error() const { return error_; }

    // A name from an article made safe as one file name in the folder:
    // "/", NUL and control characters become "_", "." and ".." become "_"
    // and "__", a name of the grabber's own files (NewsGrab.LOG,
    // NewsGrab.ERR, Trovex.Data, any .Pend) or of the temporary names gets a
    // "_" in front, and a long name is cut (its extension kept). Empty stays
    // empty.
    static std::string SafeName(std::string_view name);

private:
    void CloseFd();

    std::string folder_;
    int fd_ = -1;
    std::string tempPath_;
    std::string name_;
    AttachmentStart start_;
    std::uint64_t written_ = 0;
    bool writeFailed_ = false;
    std::string error_;
};

}  // namespace trovex
