// Article bodies come straight from news servers: cut every input into
// lines as the client delivers them and run them through the decoder, as a
// session does, then through each line decoder on its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "nntp/ArticleDecoder.h"

namespace {

// Keeps at most a few megabytes, as a real file would be written.
class CountingSink : public trovex::AttachmentSink {
public:
    bool Open(const trovex::AttachmentStart& start) override {
        if (start.MultiPart() && (start.begin == 0 || start.end < start.begin || start.end > start.fileSize))
            __builtin_trap();  // the decoder promised a valid range
        return start.name.find_first_of("/\\:") == std::string::npos;
    }
    void Write(std::string_view bytes) override { written_ += bytes.size(); }

private:
    std::size_t written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CountingSink sink;
    trovex::ArticleDecoder decoder(sink);
    decoder.Reset();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        decoder.BodyLine(line);
        if (size < 4096) {
            for (int mode = 0; mode < 3; ++mode) trovex::ArticleDecoder::DecodeLine(mode, line);
            trovex::ArticleDecoder::DecodeYencLine(line);
            std::string name;
            if (trovex::ArticleDecoder::ParseBeginLine(line, name) && name.find(' ') != std::string::npos)
                __builtin_trap();  // a name ends at the first blank
        }
        pos = end + 1;
    }
    trovex::ArticleResult result = decoder.Finish();
    if (result.yencIntact && !result.yencEndSeen) __builtin_trap();
    return 0;
}
