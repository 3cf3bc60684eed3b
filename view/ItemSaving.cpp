#include "ItemSaving.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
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
#include "media/ClipDecoder.h"
#include "media/MediaBytes.h"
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

// Every frame of a clip as a picture file of its own, rendered from the
// clip's bytes: for positions 0 to n, where n (one past the last frame) is
// where a player stands after playing and shows the last frame again.
SaveResult ExportFrames(ByteView clip, const std::string& path, bool jpeg, SaveHost& host) {
    ClipDecoder decoder(MediaBytes::Copy(clip));
    const int frames = decoder.FrameCount();
    std::string base = WithoutExtension(path);
    std::vector<std::string> names;
    for (int p = 0; p <= frames; ++p) names.push_back(FrameFileName(base, p, jpeg ? "JPG" : "BMP"));
    SaveResult result;
    result.Frames = frames;
    std::vector<std::string> existing;
    for (const std::string& name : names)
        if (WouldReplace(name)) existing.push_back(name);
    if (!existing.empty() && !host.Confirm(ReplaceQuestion(FileNameOf(existing.front()), existing.size()))) {
        result.Stopped = true;
        return result;
    }
    for (int p = 0; p <= frames; ++p) {
        if (!host.FrameProgress(p, frames + 1, "Writing " + names[p] + " - please wait..")) {
            result.Stopped = true;
            break;
        }
        Pixmap picture = host.FramePicture(decoder.Frame(std::min(p, frames - 1)));
        std::vector<std::uint8_t> bytes = jpeg ? EncodeJpeg(picture, kSaveJpegQuality, false) : EncodeBmp(picture);
        WriteOutputFile(names[p], ByteView(bytes.data(), bytes.size()));
        ++result.FilesWritten;
    }
    return result;
}

}  // namespace

std::string FrameFileName(const std::string& base, int position, const char* extension) {
    return Format("%s_%03d.%s", base.c_str(), position, extension);
}

SaveRequest RequestForShownItem(tExeObjItem& item, const std::string& path, TimestampFormat timestamp) {
    ViewerKind kind = ChooseViewer(item);
    bool resource = dynamic_cast<tResourceItem*>(&item) != nullptr;
    return {PageOfViewer(kind), ShownKindOf(kind, resource, ShownKind::Other), path, std::move(timestamp)};
}

std::string ReplaceQuestion(const std::string& first, std::size_t count) {
    if (count <= 1) return first + " already exists.\nDo you want to replace it?";
    return Format("%s and %zu more of the files to be written already exist.\nDo you want to replace them?",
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
        std::vector<std::uint8_t> storage;
        result = ExportFrames(FileImageOf(item, storage), request.Path, choice.Form == SaveForm::JpegFrames, host);
        result.Form = choice.Form;
        return result;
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
