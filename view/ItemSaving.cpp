#include "ItemSaving.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <sys/stat.h>

#include "SaveHost.h"
#include "THexConversion.h"
#include "ViewerChoice.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "grab/IconToBitmap.h"
#include "grab/OutputFile.h"
#include "platform/Pictures.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// Icons and cursors are drawn on a white sheet of their own size: neither
// JPEG nor a 24-bit bitmap keeps transparency.
constexpr std::int32_t kSheetColour = 0x00FFFFFF;

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An existing file or link that is not a folder (a folder is not replaced:
// writing to it fails with its own error).
bool WouldReplace(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Writes the text `produce` hands to its sink piece by piece, so that the
// hex dump of a large item never becomes one string. A file that cannot be
// written in full is removed again.
void WriteStreamed(const std::string& path, const std::function<void(const std::function<void(std::string_view)>&)>& produce) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw OutputFileError("Cannot create " + path + ": " + std::strerror(errno));
    int err = 0;
    produce([&](std::string_view piece) {
        if (err == 0 && std::fwrite(piece.data(), 1, piece.size(), f) != piece.size()) err = errno ? errno : EIO;
    });
    if (std::fclose(f) != 0 && err == 0) err = errno;
    if (err != 0) {
        std::remove(path.c_str());
        throw OutputFileError("Cannot write " + path + ": " + std::strerror(err));
    }
}

std::vector<std::string> TableLines(tExeObjItem& item, const TimestampFormat& timestamp) {
    ItemContent c = ReadItemContent(item, ChooseViewer(item), timestamp);
    std::vector<std::string> lines;
    for (const ViewRow& row : c.Rows) lines.push_back(row.Caption + "\t" + row.Value);
    for (const auto& section : c.Sections) lines.push_back(section[0] + "\t" + section[1]);
    return lines;
}

// The picture the viewer shows, ready for a format without transparency.
Pixmap OpaquePicture(tExeObjItem& item, ShownKind shown) {
    ViewerKind kind = ChooseViewer(item);
    Pixmap picture = ReadItemContent(item, kind, {}).Picture;
    if (picture.IsNull()) throw eConvertError("\"" + item.GetName() + "\" is no picture");
    if (shown == ShownKind::Icon || shown == ShownKind::Cursor) return IconToBitmap(picture, kSheetColour, false);
    return picture;
}

void WriteForm(tExeObjItem& item, SaveForm form, const SaveRequest& request) {
    const std::string& path = request.Path;
    std::vector<std::uint8_t> storage;
    switch (form) {
        case SaveForm::FileImage:
            WriteOutputFile(path, FileImageOf(item, storage));
            break;
        case SaveForm::HexDump: {
            ByteView data = FileImageOf(item, storage);
            WriteStreamed(path, [&](const auto& sink) { THexConversion::Write(data, sink); });
            break;
        }
        case SaveForm::Text:
            WriteTextLines(path, ReadItemContent(item, ChooseViewer(item), request.Timestamp).Lines);
            break;
        case SaveForm::TableText:
            WriteTextLines(path, TableLines(item, request.Timestamp));
            break;
        case SaveForm::Jpeg:
            storage = EncodeJpeg(OpaquePicture(item, request.Shown), kSaveJpegQuality, false);
            WriteOutputFile(path, ByteView(storage.data(), storage.size()));
            break;
        case SaveForm::Bmp:
            storage = EncodeBmp(OpaquePicture(item, request.Shown));
            WriteOutputFile(path, ByteView(storage.data(), storage.size()));
            break;
        default:
            break;
    }
}

}  // namespace

SaveRequest RequestForShownItem(tExeObjItem& item, const std::string& path, TimestampFormat timestamp) {
    ViewerKind kind = ChooseViewer(item);
    bool resource = dynamic_cast<tResourceItem*>(&item) != nullptr;
    return {PageOfViewer(kind), ShownKindOf(kind, resource, ShownKind::Other), path, std::move(timestamp)};
}

std::string ReplaceQuestion(const std::string& first, std::size_t count) {
    if (count <= 1) return first + " already exists.\nDo you want to replace it?";
    return Format("%s and %zu more files of the same name already exist.\nDo you want to replace them?",
                  first.c_str(), count - 1);
}

SaveResult SaveItemAs(tExeObjItem& item, const SaveRequest& request, SaveHost& host) {
    SaveChoice choice = ChooseSaveForm(request.Page, request.Shown, request.Path);
    SaveResult result;
    result.Form = choice.Form;
    if (choice.Form == SaveForm::Nothing) {
        if (choice.NotOffered) host.ShowMessage(MessageKind::Error, kNotOffered);
        return result;
    }
    if (choice.Form == SaveForm::JpegFrames || choice.Form == SaveForm::BmpFrames) {
        // Frames need the media layer, which this build does not have yet.
        throw eConvertError("Saving the frames of a clip is not part of this version of Trovex yet.");
    }
    if (WouldReplace(request.Path) && !host.Confirm(ReplaceQuestion(FileNameOf(request.Path), 1))) {
        result.Stopped = true;
        return result;
    }
    WriteForm(item, choice.Form, request);
    result.FilesWritten = 1;
    if (choice.NotOffered) host.ShowMessage(MessageKind::Error, kNotOffered);
    return result;
}

}  // namespace trovex
