// The categories of extracted items. Each has its own output folder and a
// flag that enables it; the enumerator names are the default folder names.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "AppSettings.h"

namespace trovex {

enum class OutputKind {
    Bitmaps,
    Icons,
    Cursors,
    AVIs,
    JPGs,
    Sounds,
    WebFiles,
    Exec,
    Text,
    TLBs,
    Strings,
    Other,
    Fonts,
    Dialogs,
    Menus,
    Ico2Bmp,
    BigBMPs,
    Disabled,
};
inline constexpr std::size_t kOutputKindCount = 18;

struct OutputKindInfo {
    OutputKind Kind;
    const char* Name;       // also the default folder name
    const char* FolderKey;  // [Config] key of the folder
    const char* FlagKey;    // [Config] key of the enabling flag
    bool FlagDefault;
    std::string AppSettings::*Folder;
    bool AppSettings::*Flag;
};

// All kinds in enumeration order, which is also the order in which start-up
// reads their folders.
const std::array<OutputKindInfo, kOutputKindCount>& OutputKinds();
const OutputKindInfo& KindInfo(OutputKind kind);

// The default folder of a kind: the program folder, one "/", the kind's
// name, runs of "/" collapsed, no trailing "/".
std::string DefaultKindFolder(const std::string& programFolder, OutputKind kind);

}  // namespace trovex
