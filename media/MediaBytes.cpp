/*
 * Pairs a view of the bytes with a type-erased shared owner, so the vector or file mapping lasts
 * as long as any MediaBytes that refers to it.
 */
#include "MediaBytes.h"

#include "MediaError.h"
#include "platform/FileView.h"

namespace trovex {

MediaBytes MediaBytes::Copy(ByteView bytes) { return Own(std::vector<std::uint8_t>(bytes.begin(), bytes.end())); }

MediaBytes MediaBytes::Own(std::vector<std::uint8_t> bytes) {
    auto owned = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    MediaBytes m;
    // Points into the vector's heap storage, which stays put when the shared_ptr moves; set first
    // because owned is empty after the move.
    m.view_ = ByteView(owned->data(), owned->size());
    m.keep_ = std::move(owned);
    return m;
}

MediaBytes MediaBytes::MapFile(const std::string& path) {
    auto file = std::make_shared<FileView>();
    switch (file->Open(path)) {
        case FileView::OpenResult::Ok: break;
        case FileView::OpenResult::Empty: throw MediaError("The file " + path + " is empty.");
        case FileView::OpenResult::Missing:
        case FileView::OpenResult::MapFailed: throw MediaError("Cannot open " + path + ".");
    }
    MediaBytes m;
    m.view_ = file->Bytes();
    m.keep_ = std::move(file);
    return m;
}

}  // namespace trovex
