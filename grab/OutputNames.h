// What a scan has learned of the names in its output folders. A file that
// must not replace another takes the first free name of its sequence (name,
// name~001, name~002 ... by NextName). The same few names come back in every
// library ("32 X 32 16 Colors", "1", "MAINICON"), so each sequence remembers
// how far its names are known to be taken, whether by the scan itself or by
// files found on disk, and the next file of that name probes only the names
// that can still be free: the cost of a file does not grow with the number of
// files of its name. Names found taken stay taken for the rest of the scan.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ByteView.h"

namespace trovex {

class OutputNames {
public:
    // A whole disk brings names without end (with numeric names or a folder
    // per scanned file hardly one comes back), so only the sequences of names
    // met taken are remembered, and at most this many: past it, everything
    // is forgotten and learned again from the disk, which costs probes but
    // never changes a name.
    static constexpr std::size_t kMaxSequences = 50000;

    explicit OutputNames(std::size_t maxSequences = kMaxSequences) : maxSequences_(maxSequences) {}

    // Forgets everything: a new scan starts from what is on disk.
    void Clear();

    // Writes `bytes` under the first free name of `target`'s sequence and
    // returns that name. The file is created exclusively, so a file that
    // appeared behind the scan's back is never overwritten: its name counts as
    // taken and the next one is tried. `announce(path)` runs once the name is
    // the file's (see WriteNewOutputFile), `pump` between two probes. Throws
    // OutputFileError when the file cannot be written; the name stays free.
    std::string WriteNew(const std::string& target, ByteView bytes,
                         const std::function<void(const std::string&)>& announce,
                         const std::function<void()>& pump);

    // For bitmaps with NoDupes: walks the names of `target`'s sequence that
    // are taken, up to the first free one. "" when one of them is a bitmap of
    // `width` x `height` (a file that does not decode as a bitmap matches no
    // size); otherwise the first free name. A file's size is read once while
    // its sequence is remembered.
    std::string FreeBitmapName(const std::string& target, int width, int height,
                               const std::function<void()>& pump);
    // Writes the bitmap `bytes` of `width` x `height` exclusively under the
    // name FreeBitmapName just gave for `target` and returns it; "" when a
    // file took that name in between (ask FreeBitmapName again).
    std::string WriteNewBitmap(const std::string& target, ByteView bytes, int width, int height,
                               const std::function<void(const std::string&)>& announce);

    // `path` was written again by a writer that replaces files: a size known
    // for it is read again.
    void Replaced(const std::string& path);

private:
    using Size = std::pair<int, int>;
    struct Sequence {
        // The first name not known to be taken.
        std::string next;
        // The first taken name whose size is not counted in `sizes` yet; ""
        // until a bitmap with NoDupes asks about the sequence.
        std::string sized;
        // The sizes of the taken names before `sized`, with their counts.
        std::map<Size, std::size_t> sizes;
    };
    struct SizedFile {
        Size size;
        // The sequences whose `sizes` count this file (usually one; a name
        // such as A~005 is also in the sequence of A).
        std::vector<Sequence*> counted;
    };

    // The remembered sequence of `target`, or null.
    Sequence* Find(const std::string& target);
    // The sequence of `target`, remembered from now on; may forget all others
    // first (kMaxSequences), so no other Sequence may be held across it.
    Sequence& Remember(const std::string& target);
    // Counts the size of the taken name `path` in `sequence`: `known` when
    // the scan just wrote it, else read from the file (once per file).
    Size CountSize(Sequence& sequence, const std::string& path, const Size* known = nullptr);

    std::size_t maxSequences_;
    std::unordered_map<std::string, Sequence> sequences_;
    std::unordered_map<std::string, SizedFile> sizedFiles_;
};

}  // namespace trovex
