// What a news server sends is untrusted: cut every input into lines in
// chunks of varying size, as the socket delivers it, and read each line as a
// status line, a GROUP reply, an article reply and a text line.
#include <cstddef>
#include <cstdint>

#include "nntp/NntpClient.h"
#include "nntp/NntpLineFramer.h"
#include "nntp/NntpReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the chunk size, so lines cross chunk borders.
    std::size_t chunk = 1 + data[0] % 97;
    trovex::NntpLineFramer framer(1024);
    for (std::size_t pos = 1; pos < size; pos += chunk) {
        QByteArray bytes(reinterpret_cast<const char*>(data + pos), static_cast<qsizetype>(std::min(chunk, size - pos)));
        framer.Feed(
            bytes,
            [](const QByteArray& line) {
                if (line.size() > 1024 || line.contains('\n')) __builtin_trap();
                int status = trovex::NntpReply::StatusOf(line);
                if (status > 999) __builtin_trap();
                qint64 a = 0, b = 0, c = 0;
                trovex::NntpReply::ParseGroup(line, a, b, c);
                QByteArray id;
                trovex::NntpReply::ParseArticle(line, a, id);
                trovex::NntpReply::Unstuffed(line);
                return true;
            },
            [] { return true; });
    }
    return 0;
}
