// The ordered table of signatures by which embedded files are recognised.
#pragma once

#include <cstdint>
#include <string>

#include "GrabStats.h"
#include "platform/ByteView.h"
#include "settings/AppSettings.h"

namespace trovex {

class GrabEngine;

enum class SignatureKind {
    Jpeg, Avi, Wave, RiffMidi, Mp3, RealAudio, Metafile, Form, Rtf, Png, Gif, TypeLibrary, Bitmap,
    Executable, Batch, Registry, Html, QuickTime, Mpeg, Cabinet, Other,
};

struct SignatureRow {
    SignatureKind Kind;
    std::uint32_t GrabStats::*Found;
    bool AppSettings::*Switch;
    std::string AppSettings::*Folder;
    const char* Extension;  // nullptr: the extension of the resource's name, or ".Rc"
    std::uint32_t GrabStats::*Saved;  // nullptr: not counted when written
};

// The first row whose test the data passes (the last row takes anything).
// Reads at most the first 12 bytes; never throws.
const SignatureRow& RecogniseEmbedded(ByteView data);

// Creates the folder a target path lies in (with its parents).
void CreateFolderFor(const std::string& target);

// The extra step of a binary form: its text beside the .DFM (SaveFrmText),
// and the pictures inside it (ScanDFM).
void WriteFormText(GrabEngine& engine, ByteView form, const std::string& target, const std::string& prefix);

}  // namespace trovex
