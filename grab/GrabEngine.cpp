/*
 * Runs a scan from start to finish. ScanAll, ScanDir and ScanFile pass through ScanStart, then
 * walk folders or open one file, and finish in ScanEnd, which does nothing when the start did not
 * complete. The walk leads from ProcessFiles through ProcessFile to the recursive WalkResources,
 * which hands resources to the Extract functions. StopFlag in the shared settings is the stop
 * signal, polled between folders, files and resources. LastDirScanned names the folder to resume
 * from: ProcessFiles clears it on reaching that folder and sets it again on a stop.
 */
#include "GrabEngine.h"

#include <filesystem>
#include <system_error>

#include "Cleanup.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/ResourceLanguage.h"
#include "platform/FolderWalk.h"
#include "platform/IniFile.h"
#include "platform/Text.h"
#include "settings/OutputKind.h"
#include "settings/SettingsKeys.h"

namespace trovex {

namespace fs = std::filesystem;

namespace {

// create_directories returns false for a folder that already exists, so success is judged by
// whether the folder is there afterwards.
bool CreateFolder(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

}  // namespace

// Only references to the settings and the host are kept, so both must outlive the engine.
GrabEngine::GrabEngine(AppSettings& settings, GrabHost& host, std::string settingsFile, std::string logFile)
    : settings_(settings), host_(host), settingsFile_(std::move(settingsFile)), logFile_(std::move(logFile)),
      log_(host) {}

void GrabEngine::Log(const std::string& text) { log_.Log(text, settings_.ShowMsgs); }

void GrabEngine::WriteSetting(const char* key, const std::string& value) {
    IniFile(settingsFile_).WriteString(section::Config, key, value);
}

// A string literal passed as the value would convert to bool and land here instead of in the
// std::string overload, so text must be passed as a std::string.
void GrabEngine::WriteSetting(const char* key, bool value) {
    IniFile(settingsFile_).WriteBool(section::Config, key, value);
}

void GrabEngine::Stop() {
    // The flag is only a request: the walk notices it at its next check and still goes through
    // ScanEnd.
    if (host_.Confirm("Stop scanning?")) settings_.StopFlag = true;
}

bool GrabEngine::ScanStart() {
    // Stays false on every early return below, which tells ScanEnd that there is nothing to
    // finish.
    startComplete_ = false;
    if (!settings_.HideWarn && !copyrightConfirmed_) {
        if (!host_.Confirm("Please keep in mind that using extracted images in your program(s)\nmight be a violation "
                           "of copyright or license agreements.\n\nDo you understand?"))
            return false;
        copyrightConfirmed_ = true;
    }
    stats_ = GrabStats();
    written_.Clear();
    std::string ext = settings_.ExtDefs;
    std::size_t b = ext.find_first_not_of(';');
    // Strips separators at both ends only: ";*.exe;*.dll;" has b = 1 and its last other character
    // at 11, so 11 characters remain, "*.exe;*.dll". The trimmed list is stored back into the
    // settings.
    ext = b == std::string::npos ? "" : ext.substr(b, ext.find_last_not_of(';') - b + 1);
    settings_.ExtDefs = ext;
    // A list of nothing but separators and blanks holds no mask either.
    if (SplitList(ext).empty()) {
        host_.ShowMessage(MessageKind::Error, "Defined extensions are empty or incorrect - please fix!");
        return false;
    }
    const std::string AppSettings::*folders[] = {
        &AppSettings::IcoBmpDir, &AppSettings::BigBMPDir, &AppSettings::DisabledDir, &AppSettings::BmpDir,
        &AppSettings::CurDir,    &AppSettings::JPGDir,    &AppSettings::AVIDir,      &AppSettings::WAVDir,
        &AppSettings::IcoDir,    &AppSettings::StringDir, &AppSettings::FontDir,     &AppSettings::DlgDir,
        &AppSettings::MenuDir,   &AppSettings::RCDataDir, &AppSettings::HTMDir,      &AppSettings::EXEDir,
        &AppSettings::TLBDir,    &AppSettings::TXTDir,
    };
    // Results are not looked at here; the check further down tests two of the folders.
    for (auto f : folders) CreateFolder(settings_.*f);
    // With DirMode 1 the bitmap and icon folders each get 36 sub-folders, named 0 to 9 and A to Z.
    if (settings_.DirMode == 1) {
        for (const std::string* dir : {&settings_.BmpDir, &settings_.IcoDir}) {
            for (char c = '0'; c <= '9'; ++c) CreateFolder(JoinPath(*dir, std::string(1, c)));
            for (char c = 'A'; c <= 'Z'; ++c) CreateFolder(JoinPath(*dir, std::string(1, c)));
        }
    }
    std::error_code ec;
    if (!fs::is_directory(settings_.IcoBmpDir, ec) || !fs::is_directory(settings_.WAVDir, ec)) {
        host_.ShowMessage(MessageKind::Error,
                          "Error creating the configured directories for you:\nplease check your settings and if the "
                          "selected directories are accessible for you.");
        return false;
    }
    // ScanEnd leaves the flag set, so without this reset the walk would end at its first check.
    settings_.StopFlag = false;
    host_.SetScanning(true);
    log_.Clear();
    if (settings_.Cleanup) {
        std::string hint = "Cleaning up...";
        host_.SetStatusHint(hint);
        CleanupPlaces places = CurrentCleanupPlaces();
        // The settings file and the log may live elsewhere than the program
        // folder (trovex-cli --ini); they are not output either.
        for (const std::string* file : {&settingsFile_, &logFile_})
            places.ProgramFolders.push_back(fs::path(*file).parent_path().string());
        const auto& kinds = CleanupKinds();
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            // Each entry holds member pointers, one for the switch and one for the folder, which
            // are applied to the current settings.
            if (settings_.*kinds[i].Flag) {
                const std::string& folder = settings_.*kinds[i].Folder;
                // An empty refusal means the folder may be emptied; otherwise the text is the
                // reason to log.
                std::string refusal = CleanupRefusal(settings_, folder, places);
                if (refusal.empty())
                    EmptyFolder(folder);
                else  // listed even when status messages are off: the user must learn of it
                    log_.Log("not cleaned up: " + folder + " (" + refusal + ")", true);
            }
            // One dot per kind before the "disabled" bitmaps, emptied or not.
            if (i + 1 < kinds.size()) {
                hint += ".";
                host_.SetStatusHint(hint);
            }
        }
        host_.SetStatusHint("Scanning..");
    }
    if (settings_.LogFile && !log_.OpenFile(logFile_)) {
        // errno is copied before any further call can change it. ScanEnd will return at once after
        // this failure, so the host's scanning state has to be undone here.
        std::error_code why(errno, std::generic_category());
        host_.ShowMessage(MessageKind::Error, "Cannot create the log file " + logFile_ + ": " + why.message());
        host_.SetScanning(false);
        settings_.StopFlag = true;
        return false;
    }
    try {
        // False stays in the settings file until ScanEnd writes true, so a crash in between leaves
        // its mark.
        WriteSetting(key::LastSuccess, false);
    } catch (const IniWriteError& e) {
        // The scan can run without the crash marker; the user learns that
        // the settings file refuses writes.
        host_.ShowMessage(MessageKind::Error, e.what());
    }
    startComplete_ = true;
    return true;
}

void GrabEngine::EmptyFolder(const std::string& folder) {
    // Everything inside the folder goes (to the trash when Recycle is on);
    // the folder itself stays. Failures are not reported.
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    // The names are collected before anything is removed, because changing a folder while
    // iterating over it leaves open which entries the iterator still returns.
    std::vector<fs::path> entries;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        entries.push_back(it->path());
    for (const auto& p : entries) {
        if (settings_.Recycle) {
            host_.MoveToTrash(p.string());
        } else {
            fs::remove_all(p, ec);
        }
    }
}

void GrabEngine::ScanEnd() {
    // A scan turned down by ScanStart has no counts or markers to finish.
    if (!startComplete_) return;
    log_.AddLine("Finished !");
    std::string summary = stats_.Summary();
    if (log_.FileOpen()) {
        log_.WriteFileLine("");
        log_.WriteFileLine(std::string(60, '-'));
        log_.WriteFileLine(summary);
        log_.CloseFile();
    }
    host_.Beep();
    // After a stop LastDirScanned keeps the folder where the walk halted, so that the next ScanAll
    // can offer it; a scan that ran through clears it.
    if (settings_.StopFlag) {
        log_.AddLine("(stopped at your request)");
        host_.ShowMessage(MessageKind::Information, "Stopped at your request !");
    } else {
        settings_.LastDirScanned.clear();
    }
    if (!singleFile_) settings_.CurrentFile.clear();
    try {
        WriteSetting(key::LastDirScanned, settings_.LastDirScanned);
        WriteSetting(key::LastSuccess, true);
    } catch (const IniWriteError& e) {
        host_.ShowMessage(MessageKind::Error, e.what());
    }
    host_.ShowMessage(MessageKind::Information, "Finished!\n\n" + summary);
    host_.SetScanning(false);
    // The flag stays set while no scan runs; ScanStart clears it again.
    settings_.StopFlag = true;
}

void GrabEngine::ScanAll() {
    singleFile_ = false;
    if (!settings_.LastDirScanned.empty()) {
        if (host_.Confirm("It seems as your last scanning process wasn't completed successfully\n(stopped in " +
                          settings_.LastDirScanned + " )." + "\n" + "Would you like to re-scan this directory?")) {
            WalkList(settings_.LastDirScanned, true);
            return;
        }
    }
    // When the offer is declined the marker must go, because ProcessFiles would otherwise pass
    // over folders until it met that one.
    settings_.LastDirScanned.clear();
    WalkList(settings_.SrchDir, true);
}

void GrabEngine::ScanDir(const std::string& dir, bool recursive) {
    singleFile_ = false;
    WalkList(dir, recursive);
}

// Neither the masks nor ExcludeList are consulted for a file named directly, yet ScanStart still
// refuses to begin with an empty mask list.
void GrabEngine::ScanFile(const std::string& file) {
    singleFile_ = true;
    settings_.CurrentFile = file;
    if (ScanStart()) {
        ProcessFile(file);
    }
    ScanEnd();
}

void GrabEngine::WalkList(const std::string& list, bool recursive) {
    if (!ScanStart()) {
        ScanEnd();
        return;
    }
    try {
        // The loop works on a copy, so trailing slashes can be trimmed: "/data//" becomes "/data",
        // while "/" is kept. Sub-folders come before the folder's own files here, whereas
        // WalkSubTree takes the files first.
        for (std::string dir : SplitList(list)) {
            while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            if (recursive) {
                for (const std::string& sub : ListFolder(dir).Folders) {
                    if (settings_.StopFlag) break;
                    // Dot folders, hidden by Unix convention, are left out; a listed folder may
                    // itself have such a name.
                    if (sub[0] == '.') continue;
                    WalkSubTree(JoinPath(dir, sub));
                }
            }
            ProcessFiles(dir);
        }
    } catch (...) {
        // The scan is closed before the exception travels on, or the log file would stay open and
        // the host would remain in its scanning state.
        ScanEnd();
        throw;
    }
    ScanEnd();
}

void GrabEngine::WalkSubTree(const std::string& dir) {
    if (settings_.StopFlag || IsPseudoFileSystem(dir)) return;
    ProcessFiles(dir);
    for (const std::string& sub : ListFolder(dir).Folders) {
        if (settings_.StopFlag) return;
        if (sub[0] == '.') continue;
        WalkSubTree(JoinPath(dir, sub));
    }
}

void GrabEngine::ProcessFiles(const std::string& dir) {
    if (!settings_.LastDirScanned.empty()) {
        // Resuming: everything before the marked folder is passed over.
        if (!EqualsNoCase(settings_.LastDirScanned, dir)) return;
        settings_.LastDirScanned.clear();
    }
    if (settings_.StopFlag) {
        // Only an empty marker is filled, so folders reached later while the walk unwinds do not
        // replace the one where it stopped.
        if (settings_.LastDirScanned.empty()) settings_.LastDirScanned = dir;
        return;
    }
    FolderEntries entries;
    bool listed = false;
    for (const std::string& mask : SplitList(settings_.ExtDefs)) {
        if (settings_.StopFlag) break;
        Log("scanning " + JoinPath(dir, mask) + " ..");
        host_.SetStatusHint("Scanning " + JoinPath(dir, mask) + " ..");
        // One listing serves all masks, so files that appear in the folder during its scan are not
        // picked up.
        if (!listed) {
            entries = ListFolder(dir);
            listed = true;
        }
        for (const std::string& name : entries.Files) {
            if (!MatchesMask(name, mask)) continue;
            settings_.CurrentFile = JoinPath(dir, name);
            // The path is searched for with ";" after it, so the last entry of the list needs a
            // closing ";" too. Case matters here, unlike in the comparison with the marker.
            if (settings_.ExcludeList.find(settings_.CurrentFile + ";") == std::string::npos) {
                Log("processing " + settings_.CurrentFile + " ..");
                host_.ProcessMessages();
                ProcessFile(settings_.CurrentFile);
                host_.ProcessMessages();
            }
            // Checked after the file, so the one in hand is finished. The marker names only the
            // folder, so a resumed scan begins it again from its first file.
            if (settings_.StopFlag) {
                if (settings_.LastDirScanned.empty()) settings_.LastDirScanned = dir;
                return;
            }
        }
    }
}

void GrabEngine::ProcessFile(const std::string& file) {
    // A damaged or unreadable file never stops a scan: its errors are
    // dropped and the walk goes on.
    try {
        tExeImage image(file, PreferredLangId(settings_.ResLang));
        try {
            image.GetResources();
        } catch (const std::exception&) {
            // What was read before the damage is still worth walking.
        }
        if (image.ResourceList) WalkResources(image.ResourceList.get());
        if (image.Status == StatusNoFile) Log("No resources.");
    } catch (const std::exception&) {
    }
}

void GrabEngine::WalkResources(tExeObjList* list) {
    std::vector<tExeObjItem*> items;
    try {
        items = list->GetItems();
    } catch (const std::exception&) {
        // A second failure leaves this function and is caught by the calling level of
        // WalkResources or by ProcessFile.
        items = list->GetItems();
    }
    int n = 0;
    for (tExeObjItem* node : items) {
        // Events are pumped at items 0, 5, 10 and so on, which keeps the host responsive in long
        // lists.
        if (n++ % 5 == 0) host_.ProcessMessages();
        auto* item = dynamic_cast<tResourceItem*>(node);
        bool isList = false;
        try {
            isList = node->IsList();
        } catch (const std::exception&) {
            continue;
        }
        if (isList) {
            if (!item) continue;  // "EXE Objects"
            // Type 14 is a Windows icon group. With SplitIco off a single group is handed over
            // whole; otherwise the walk descends into it.
            if (item->ResType() == 14 && !item->IsTypeLevel() && !settings_.SplitIco) {
                ExtractPackedIcon(*this, *item);
            } else {
                try {
                    WalkResources(node->GetList());
                } catch (const std::exception&) {
                }
            }
        } else if (item) {
            std::uint32_t type = item->ResType();
            // These are the standard Windows types for cursors, bitmaps, icons, menus, dialogs,
            // strings and fonts, with 12 and 14 for cursor and icon groups. Others, such as raw
            // data (10) and named types, go to the embedded-data search.
            if ((type >= 1 && type <= 8) || type == 12 || type == 14)
                ExtractTyped(*this, *item);
            else
                ExtractEmbedded(*this, *item);
            if (settings_.StopFlag) return;
        }
    }
}

}  // namespace trovex
