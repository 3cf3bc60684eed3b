/*
 * Decides what the save command proposes and what it writes, without touching a file itself.
 * Before the dialog, the page and the kind of picture shown select the filter list and its first
 * entry. Afterwards the extension of the accepted path, together with the same page and kind,
 * selects the form of the output. Both steps are pure functions of their arguments.
 */
#include "SaveRules.h"

#include "platform/Text.h"

namespace trovex {

namespace {

// Where the extension of the file name in `path` begins, or npos.
std::size_t ExtensionStart(std::string_view path) {
    std::size_t dot = path.rfind('.');
    std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "pics.old/readme" has its dot at 4 and its
    // slash at 8, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string_view::npos;
    return dot;
}

// The filter entries of the picture filter, from 1.
int PictureEntry(ShownKind shown) {
    // These numbers are positions in kPictureFilter and must move with it; 6 is its raw binary
    // entry, for kinds without a format of their own.
    switch (shown) {
        case ShownKind::Bitmap: return 1;
        case ShownKind::Jpeg: return 2;
        case ShownKind::Icon: return 3;
        case ShownKind::Cursor: return 4;
        case ShownKind::Avi: return 5;
        default: return 6;
    }
}

bool IsIconLike(ShownKind shown) { return shown == ShownKind::Icon || shown == ShownKind::Cursor; }

// Expects `ext` in upper case with its dot, as UpperExtension returns it. A file image is chosen
// without a notice where the item already is of the format asked for.
SaveChoice MultimediaForm(ShownKind shown, const std::string& ext) {
    const SaveChoice fileImage{SaveForm::FileImage, false};
    const SaveChoice notOffered{SaveForm::FileImage, true};
    if (ext == ".HEX") return {SaveForm::HexDump, false};
    if (ext == ".JPG") {
        if (shown == ShownKind::Bitmap || IsIconLike(shown)) return {SaveForm::Jpeg, false};
        if (shown == ShownKind::Jpeg) return fileImage;
        if (shown == ShownKind::Avi) return {SaveForm::JpegFrames, false};
        // The one case where the notice comes without any file being written.
        return {SaveForm::Nothing, true};
    }
    if (ext == ".BMP") {
        if (shown == ShownKind::Bitmap) return fileImage;
        if (shown == ShownKind::Avi) return {SaveForm::BmpFrames, false};
        // A picture the browser decodes anyway is worth a real bitmap rather
        // than its other format under a misleading name.
        if (shown == ShownKind::Jpeg || IsIconLike(shown)) return {SaveForm::Bmp, false};
        return notOffered;
    }
    if (ext == ".ICO") return shown == ShownKind::Icon ? fileImage : notOffered;
    if (ext == ".CUR") return shown == ShownKind::Cursor ? fileImage : notOffered;
    if (ext == ".AVI") return shown == ShownKind::Avi ? fileImage : notOffered;
    return notOffered;
}

}  // namespace

SaveDialogSetup SaveDialogFor(ViewerPage page, ShownKind shown, bool hexTabActive) {
    switch (page) {
        case ViewerPage::Strings:
        // Entry 3 of the text filter and entry 7 of the picture filter are the hex dump, so an
        // open hex tab proposes what the user is looking at.
        case ViewerPage::FileInfo: return {kTextFilter, "TXT", hexTabActive ? 3 : 1};
        case ViewerPage::Multimedia: return {kPictureFilter, "BMP", hexTabActive ? 7 : PictureEntry(shown)};
        default: return {kRawDataFilter, "HEX", 0};
    }
}

SaveChoice ChooseSaveForm(ViewerPage page, ShownKind shown, std::string_view path) {
    std::string ext = UpperExtension(path);
    switch (page) {
        case ViewerPage::Strings:
        case ViewerPage::FileInfo:
            if (ext == ".BIN") return {SaveForm::FileImage, false};
            if (ext == ".HEX") return {SaveForm::HexDump, false};
            // Any other extension, or none, gives the page's own text form.
            return {page == ViewerPage::Strings ? SaveForm::Text : SaveForm::TableText, false};
        case ViewerPage::Multimedia: return MultimediaForm(shown, ext);
        default: return {ext == ".BIN" ? SaveForm::FileImage : SaveForm::HexDump, false};
    }
}

std::string UpperExtension(std::string_view path) {
    std::size_t dot = ExtensionStart(path);
    return dot == std::string_view::npos ? std::string() : UpperAscii(path.substr(dot));
}

std::string WithoutExtension(std::string_view path) {
    std::size_t dot = ExtensionStart(path);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

}  // namespace trovex
