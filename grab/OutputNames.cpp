#include "OutputNames.h"

#include <exception>

#include "OutputFile.h"
#include "OutputNaming.h"
#include "platform/FileView.h"
#include "platform/Pictures.h"

namespace trovex {

namespace {

// The size of the bitmap file at `path`; (0, 0), which no bitmap has, when it
// does not decode as one.
std::pair<int, int> ReadBitmapSize(const std::string& path) {
    try {
        FileView file;
        if (file.Open(path) != FileView::OpenResult::Ok) return {0, 0};
        Pixmap bitmap = DecodeBmpFile(file.Bytes());
        return {bitmap.Width, bitmap.Height};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

}  // namespace

void OutputNames::Clear() {
    sizedFiles_.clear();
    sequences_.clear();
}

OutputNames::Sequence& OutputNames::SequenceOf(const std::string& target) {
    auto [it, fresh] = sequences_.try_emplace(target);
    if (fresh) it->second.next = target;
    return it->second;
}

OutputNames::Size OutputNames::CountSize(Sequence& sequence, const std::string& path, const Size* known) {
    auto [it, fresh] = sizedFiles_.try_emplace(path);
    if (fresh) it->second.size = known ? *known : ReadBitmapSize(path);
    it->second.counted.push_back(&sequence);
    ++sequence.sizes[it->second.size];
    return it->second.size;
}

std::string OutputNames::WriteNew(const std::string& target, ByteView bytes,
                                  const std::function<void(const std::string&)>& announce,
                                  const std::function<void()>& pump) {
    Sequence& sequence = SequenceOf(target);
    for (;;) {
        const std::string path = sequence.next;
        bool created = WriteNewOutputFile(path, bytes, [&] {
            if (announce) announce(path);
        });
        // Written now, or held by a file the scan did not know of: taken
        // either way.
        sequence.next = NextName(path);
        if (created) return path;
        if (pump) pump();
    }
}

std::string OutputNames::FreeBitmapName(const std::string& target, int width, int height,
                                        const std::function<void()>& pump) {
    Sequence& sequence = SequenceOf(target);
    const Size wanted{width, height};
    // Names taken by writers that do not look at sizes are counted first.
    if (sequence.sized.empty()) sequence.sized = target;
    while (sequence.sized != sequence.next) {
        CountSize(sequence, sequence.sized);
        sequence.sized = NextName(sequence.sized);
    }
    if (sequence.sizes.count(wanted)) return "";
    while (FileExists(sequence.next)) {
        bool same = CountSize(sequence, sequence.next) == wanted;
        sequence.next = sequence.sized = NextName(sequence.next);
        if (same) return "";
        if (pump) pump();
    }
    return sequence.next;
}

std::string OutputNames::WriteNewBitmap(const std::string& target, ByteView bytes, int width, int height,
                                        const std::function<void(const std::string&)>& announce) {
    Sequence& sequence = SequenceOf(target);
    const std::string path = sequence.next;
    if (!WriteNewOutputFile(path, bytes, [&] {
            if (announce) announce(path);
        }))
        return "";
    if (sequence.sized == path) {
        const Size size{width, height};
        CountSize(sequence, path, &size);
        sequence.sized = NextName(path);
    }
    sequence.next = NextName(path);
    return path;
}

void OutputNames::Replaced(const std::string& path) {
    auto it = sizedFiles_.find(path);
    if (it == sizedFiles_.end()) return;
    Size now = ReadBitmapSize(path);
    for (Sequence* sequence : it->second.counted) {
        auto old = sequence->sizes.find(it->second.size);
        if (old != sequence->sizes.end() && --old->second == 0) sequence->sizes.erase(old);
        ++sequence->sizes[now];
    }
    it->second.size = now;
}

}  // namespace trovex
