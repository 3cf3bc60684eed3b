// The rules of the browser's save command: the dialog it prepares for the
// page on show, and what it writes for the extension of the name the user
// accepts. The filter entry the user picked is not consulted; only the
// extension counts, compared in upper case.
#pragma once

#include <string>
#include <string_view>

#include "ViewerKind.h"

namespace trovex {

// The messages of the save command.
inline constexpr char kNothingToSave[] = "No extractable resource selected";
inline constexpr char kNotOffered[] =
    "Some conversion types are just offered by the Trovex\r\nor might require external utilities.";

// JPEG files are written with the encoder's own default quality.
inline constexpr int kSaveJpegQuality = 75;

// The dialog's filter lists: caption and mask pairs separated by "|".
inline constexpr char kTextFilter[] = "Text file (*.txt)|*.TXT|Binary file (*.bin)|*.BIN|Hex dump (*.hex)|*.HEX";
inline constexpr char kPictureFilter[] =
    "Bitmap format (*.bmp)|*.BMP|JPEG format (*.jpg)|*.JPG|Icons (*.ico)|*.ICO|Cursor (*.cur)|*.CUR|"
    "AVI Videoclip (*.avi)|*.AVI|\"Raw\" binary format (*.bin)|*.BIN|Hex dump (*.hex)|*.HEX";
inline constexpr char kRawDataFilter[] = "Binary file (*.bin)|*.BIN|Hex dump (*.hex)|*.HEX";

struct SaveDialogSetup {
    std::string_view Filter;
    std::string_view DefaultExtension;  // without the dot: "TXT"
    // The filter entry chosen first, counted from 1; 0 leaves the entry the
    // dialog had when it was last used.
    int DefaultEntry = 0;
};

// The dialog for `page` (the page the viewer chose) showing `shown`;
// `hexTabActive` when the user has turned to the "Hex view" tab.
SaveDialogSetup SaveDialogFor(ViewerPage page, ShownKind shown, bool hexTabActive);

enum class SaveForm {
    Nothing,     // nothing is written
    FileImage,   // the item's file image
    HexDump,     // the hex view's lines of the file image, CR LF after each
    Text,        // the text viewer's lines, CR LF after each
    TableText,   // per table row its caption, a tab and its first value
    Jpeg,        // the shown picture as JPEG (icons drawn on a white sheet)
    Bmp,         // the shown picture as a 24-bit BMP file (the same way)
    JpegFrames,  // every frame of the clip as a JPEG file of its own
    BmpFrames,   // every frame of the clip as a BMP file of its own
};

struct SaveChoice {
    SaveForm Form = SaveForm::Nothing;
    // The box kNotOffered follows (after the file image is written).
    bool NotOffered = false;

    bool operator==(const SaveChoice&) const = default;
};

SaveChoice ChooseSaveForm(ViewerPage page, ShownKind shown, std::string_view path);

// The extension of the file name in `path` in upper case with its dot
// (".JPG"); empty when the name has none. A dot in a folder's name is no
// extension.
std::string UpperExtension(std::string_view path);

// `path` without the extension of its file name.
std::string WithoutExtension(std::string_view path);

}  // namespace trovex
