/*
 * Finds free names for a scan's files, keeping for each target met taken how far its sequence is
 * used up. WriteNew searches and creates in one call; for a bitmap, FreeBitmapName compares sizes
 * and WriteNewBitmap then writes, so they run in that order with the same target. A sequence's
 * `sized` is empty or lies at or before `next`. A file's size is held once in sizedFiles_, with
 * pointers to the sequences counting it, through which Replaced corrects their counts.
 */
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

OutputNames::Sequence* OutputNames::Find(const std::string& target) {
    auto it = sequences_.find(target);
    return it == sequences_.end() ? nullptr : &it->second;
}

OutputNames::Sequence& OutputNames::Remember(const std::string& target) {
    if (Sequence* known = Find(target)) return *known;
    // Clear empties both maps together because SizedFile::counted points into sequences_. The
    // insertion below keeps such pointers valid, since unordered_map does not move its elements on
    // a rehash.
    if (sequences_.size() >= maxSequences_) Clear();
    Sequence& sequence = sequences_[target];
    sequence.next = target;
    return sequence;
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
    auto create = [&](const std::string& path) {
        return WriteNewOutputFile(path, bytes, [&] {
            if (announce) announce(path);
        });
    };
    Sequence* known = Find(target);
    if (!known) {
        // Most names are met once: nothing to remember while the first one
        // is free.
        if (create(target)) return target;
        if (pump) pump();
        known = &Remember(target);
        known->next = NextName(target);
    }
    Sequence& sequence = *known;
    for (;;) {
        // A copy, because sequence.next moves on before the path is returned. When create throws,
        // next has not moved yet.
        const std::string path = sequence.next;
        bool created = create(path);
        // Written now, or held by a file the scan did not know of: taken
        // either way.
        sequence.next = NextName(path);
        if (created) return path;
        if (pump) pump();
    }
}

std::string OutputNames::FreeBitmapName(const std::string& target, int width, int height,
                                        const std::function<void()>& pump) {
    Sequence* known = Find(target);
    if (!known) {
        if (!FileExists(target)) return target;
        known = &Remember(target);
    }
    Sequence& sequence = *known;
    const Size wanted{width, height};
    // Names taken by writers that do not look at sizes are counted first.
    if (sequence.sized.empty()) sequence.sized = target;
    // With A.BMP found taken and A~001.BMP written by WriteNew, `next` is A~002.BMP and both files
    // are counted here. The loop ends because both names advance from the same target by NextName.
    while (sequence.sized != sequence.next) {
        CountSize(sequence, sequence.sized);
        sequence.sized = NextName(sequence.sized);
    }
    if (sequence.sizes.count(wanted)) return "";
    while (FileExists(sequence.next)) {
        bool same = CountSize(sequence, sequence.next) == wanted;
        // Stepping on before the return keeps a matching file from being probed again; a later
        // call finds its size in `sizes`.
        sequence.next = sequence.sized = NextName(sequence.next);
        if (same) return "";
        if (pump) pump();
    }
    return sequence.next;
}

std::string OutputNames::WriteNewBitmap(const std::string& target, ByteView bytes, int width, int height,
                                        const std::function<void(const std::string&)>& announce) {
    Sequence* known = Find(target);
    const std::string path = known ? known->next : target;
    if (!WriteNewOutputFile(path, bytes, [&] {
            if (announce) announce(path);
        }))
        return "";
    if (!known) return path;
    // Equal only when all earlier names are counted. Otherwise `sized` stays behind and
    // FreeBitmapName counts this file later; moving it here would skip the names between.
    if (known->sized == path) {
        const Size size{width, height};
        CountSize(*known, path, &size);
        known->sized = NextName(path);
    }
    known->next = NextName(path);
    return path;
}

void OutputNames::Replaced(const std::string& path) {
    auto it = sizedFiles_.find(path);
    if (it == sizedFiles_.end()) return;
    Size now = ReadBitmapSize(path);
    for (Sequence* sequence : it->second.counted) {
        auto old = sequence->sizes.find(it->second.size);
        // FreeBitmapName only asks whether the size is present, so an entry must go at zero: of
        // two 32 x 32 files, replacing one leaves a count of 1.
        if (old != sequence->sizes.end() && --old->second == 0) sequence->sizes.erase(old);
        ++sequence->sizes[now];
    }
    it->second.size = now;
}

}  // namespace trovex
