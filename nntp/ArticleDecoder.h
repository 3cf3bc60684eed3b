// The decoder of one article's body. It recognises the attachment an article
// carries and decodes its lines into a sink, one line at a time:
// - uuencode: a line "begin MODE NAME", data lines, a line "end";
// - Base64: a MIME part whose header "Content-Transfer-Encoding: base64" is
//   followed by a line ' filename="NAME"', data lines, a "--" boundary;
// - yEnc: "=ybegin ... name=NAME" (with "=ypart begin= end=" for a file
//   posted in several parts), data lines, "=yend" with the sizes and CRCs,
//   which are checked.
// One article yields at most one attachment: decoding ends at the
// attachment's own end line, and every later line of the article (a
// signature, the next MIME part) is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "AttachmentSink.h"
#include "platform/Crc32.h"

namespace trovex {

// What an article turned out to hold once its body has been read.
struct ArticleResult {
    Encoding encoding = Encoding::None;
    // The name the sink opened (reduced to its last component); empty when
    // the article opened no file.
    std::string fileName;
    AttachmentStart start;
    // yEnc: the article's "=yend" line was seen and its sizes and CRC
    // agree with the decoded bytes.
    bool yencEndSeen = false;
    bool yencIntact = false;
};

class ArticleDecoder {
public:
    // The longest yEnc file accepted: a hostile "size=" must not make the
    // writer reserve more than a real posting ever needs.
    static constexpr std::uint64_t kMaxYencFileSize = std::uint64_t(4) << 30;
    // Files are posted in at most a few thousand parts; beyond this a part
    // list is damage.
    static constexpr std::uint32_t kMaxYencParts = 100000;

    explicit ArticleDecoder(AttachmentSink& sink) : sink_(sink) {}

    // Before each article's body.
    void Reset();
    // One body line as the client delivers it (line end and dot-stuffing
    // removed).
    void BodyLine(std::string_view line);
    // The article's body is complete.
    ArticleResult Finish() const;

    Encoding GetEncoding() const { return encoding_; }
    bool Decoding() const { return decoding_; }
    const std::string& FileName() const { return fileName_; }

    // One data line: mode 0 uuencode, 1 or 2 Base64; any other mode gives
    // no bytes.
    static std::string DecodeLine(int mode, std::string_view line);
    // One yEnc data line.
    static std::string DecodeYencLine(std::string_view line);
    // The file name of a uuencode "begin" line: the second word after
    // "begin ", blanks ending it; false when the line has none.
    static bool ParseBeginLine(std::string_view line, std::string& name);
    // A name as an article gives it, reduced to its last component (after
    // the last "\", "/" or ":").
    static std::string LastComponent(std::string_view name);

private:
    void StartOutput(AttachmentStart start);
    void YencHeader(std::string_view line);
    void YencPart(std::string_view line);
    void YencEnd(std::string_view line);

    AttachmentSink& sink_;
    Encoding encoding_ = Encoding::None;
    bool decoding_ = false;
    bool finished_ = false;  // the attachment's end line was seen, or it could not be opened
    std::string fileName_;
    AttachmentStart start_;
    // yEnc state.
    bool yencAwaitPart_ = false;
    bool yencEndSeen_ = false;
    bool yencIntact_ = false;
    std::uint64_t decodedBytes_ = 0;
    Crc32 crc_;
};

}  // namespace trovex
