/*
 * Names the output folders of the enabled kinds and, separately, says why one folder must not be
 * emptied. CleanupFolders does not consult CleanupRefusal, so a folder it returns may still be
 * refused. CleanupRefusal puts both sides of a comparison into one spelling with Normal, then
 * tests containment with Holds, and the first reason found wins. Nothing here deletes files or
 * changes the settings.
 */
#include "Cleanup.h"

#include <filesystem>
#include <system_error>

#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "settings/OutputKind.h"

namespace trovex {

namespace fs = std::filesystem;

namespace {

// An absolute path with "." and ".." and links resolved as far as the folders
// exist, without a trailing "/" (except for the root itself); "" stays "".
std::string Normal(const std::string& path) {
    // Stays empty so that Holds and CleanupRefusal can recognise an unset path.
    if (path.empty()) return path;
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    if (ec) p = path;
    fs::path resolved = fs::weakly_canonical(p, ec);
    // When links cannot be resolved, "." and ".." are still folded by text alone.
    std::string out = (ec ? p.lexically_normal() : resolved).string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Whether `outer` is `inner` or one of its ancestors (both normal).
bool Holds(const std::string& outer, const std::string& inner) {
    if (outer.empty() || inner.empty()) return false;
    if (outer == inner || outer == "/") return true;
    // The "/" test keeps the match to whole names: "/home/ann" is a prefix of "/home/anna", but
    // the character at index 9 is "a", so it does not hold it.
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
}

}  // namespace

CleanupPlaces CurrentCleanupPlaces() { return CleanupPlaces{HomeFolder(), {ProgramFolder()}}; }

const std::array<CleanupKind, kCleanupKindCount>& CleanupKinds() {
    static const std::array<CleanupKind, kCleanupKindCount> kinds = {{
        {&AppSettings::BmpDir, &AppSettings::SrchBMP},       {&AppSettings::IcoDir, &AppSettings::SrchICO},
        {&AppSettings::CurDir, &AppSettings::SrchCUR},       {&AppSettings::AVIDir, &AppSettings::SrchAVI},
        {&AppSettings::WAVDir, &AppSettings::SrchWAV},       {&AppSettings::JPGDir, &AppSettings::SrchJPG},
        {&AppSettings::StringDir, &AppSettings::SrchString}, {&AppSettings::FontDir, &AppSettings::SrchFont},
        {&AppSettings::DlgDir, &AppSettings::SrchDlg},       {&AppSettings::MenuDir, &AppSettings::SrchMenu},
        {&AppSettings::RCDataDir, &AppSettings::SrchRCData}, {&AppSettings::BigBMPDir, &AppSettings::BigBmpLogic},
        {&AppSettings::IcoBmpDir, &AppSettings::Ico2Bmp},    {&AppSettings::DisabledDir, &AppSettings::SrchDisabled},
    }};
    return kinds;
}

std::vector<std::string> CleanupFolders(const AppSettings& s) {
    std::vector<std::string> folders;
    for (const CleanupKind& kind : CleanupKinds())
        if (s.*kind.Flag) folders.push_back(s.*kind.Folder);
    return folders;
}

std::string CleanupRefusal(const AppSettings& s, const std::string& folder, const CleanupPlaces& places) {
    const std::string f = Normal(folder);
    if (f.empty()) return "";
    if (f == "/") return "the root folder";
    const std::string home = Normal(places.Home);
    if (f == home) return "the home folder";
    if (Holds(f, home)) return "holds the home folder " + home;
    for (const std::string& program : places.ProgramFolders) {
        const std::string p = Normal(program);
        if (f == p) return "the program folder";
        if (Holds(f, p)) return "holds the program folder " + p;
    }
    // Only the searched folder and its ancestors are refused: with "/data" in the list,
    // "/data/out" may be emptied.
    for (const std::string& entry : SplitList(s.SrchDir)) {
        const std::string searched = Normal(entry);
        if (f == searched) return "a folder of the search list";
        if (Holds(f, searched)) return "holds the search folder " + searched;
    }
    for (const OutputKindInfo& kind : OutputKinds()) {
        const std::string other = Normal(s.*kind.Folder);
        // Holds is also true for equal paths, so without the first test a folder would be refused
        // for holding itself, or for being shared by two kinds.
        if (other != f && Holds(f, other)) return "holds the output folder " + other;
    }
    return "";
}

}  // namespace trovex
