// Which folders the Cleanup option empties before a scan, and which of them
// it must leave alone. An output folder is typed by hand or moved under a
// new base folder in the options dialog; a slip there ("/home/ann" instead
// of "/home/ann/Bitmaps") must not cost the user the files that were never
// output: their home, the program's own files, the folders being scanned,
// or the other output folders.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "settings/AppSettings.h"

namespace trovex {

// The folders that hold what is not output, as a scan start knows them.
struct CleanupPlaces {
    std::string Home;
    // The program folder and the folders of the settings file and the log.
    std::vector<std::string> ProgramFolders;
};

// The places of this user and program (HomeFolder, ProgramFolder).
CleanupPlaces CurrentCleanupPlaces();

// The output folders Cleanup empties, in the order a scan start goes through
// them, each with the flag of its kind: pictures, clips, sounds, strings,
// fonts, dialogs, menus, other data, big bitmaps, converted icons and last
// the "disabled" bitmaps (never executables, web pages, texts, libraries).
struct CleanupKind {
    std::string AppSettings::*Folder;
    bool AppSettings::*Flag;
};
inline constexpr std::size_t kCleanupKindCount = 14;
const std::array<CleanupKind, kCleanupKindCount>& CleanupKinds();

// The folders a scan start empties when Cleanup is on: those of the enabled
// kinds, in that order.
std::vector<std::string> CleanupFolders(const AppSettings& settings);

// Why `folder` must not be emptied, or "" when it may: it is the root, the
// home folder or holds it, a program folder or holds one, a folder of the
// search list or holds one, or it holds another output folder. Folders are
// compared as absolute paths with links resolved.
std::string CleanupRefusal(const AppSettings& settings, const std::string& folder, const CleanupPlaces& places);

}  // namespace trovex
