/*
 * Fills AppSettings from the INI file and writes the scan options and the exclusion list back to
 * it. Loading runs in a fixed order: the version step, which may drop old layout sections, then
 * folders, options and news settings, and finally the values derived from them. Some reads lean on
 * earlier ones, as LastDstDir does on BmpDir and Port on TLS. Writes refused during loading are
 * held back until everything is read, whereas the two writing functions let a refusal reach the
 * caller at once.
 */
#include "SettingsFile.h"

#include <optional>
#include <unordered_map>

#include "OutputKind.h"
#include "PasswordSeal.h"
#include "SettingsKeys.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"

namespace trovex {

// The exclusion list is typed by hand into the options dialog. A Count
// beyond this is damage, and honouring it would only build a huge list of
// empty entries.
static constexpr std::int32_t kMaxExcludedFiles = 65536;

namespace {

// A stored number outside [lo, hi] reads as `start`.
std::int32_t ReadInRange(const IniFile& ini, const char* key, std::int32_t start, std::int32_t lo,
                         std::int32_t hi) {
    // Falls back instead of clamping: a stored JPGQuality of 500 reads as 60, not 100.
    std::int32_t v = ini.ReadInteger(section::Config, key, start);
    return v >= lo && v <= hi ? v : start;
}

// Runs one step that writes; a refused write ends the step, and only the
// first refusal is kept for the caller.
template <typename Step>
void Attempt(std::optional<IniWriteError>& refused, Step step) {
    // Only IniWriteError is held back; another exception still ends the load. The optional keeps a
    // copy of the error, so it outlives the handler.
    try {
        step();
    } catch (const IniWriteError& e) {
        if (!refused) refused = e;
    }
}

}  // namespace

std::string SettingsFile() { return ProgramFolder() + "Trovex.INI"; }

void LoadSettings() { LoadSettings(Settings(), SettingsFile()); }

// The shorter overloads only supply arguments and forward; the one below does the work for
// whatever folder and version it is given.
void LoadSettings(AppSettings& settings, const std::string& file) {
    LoadSettings(settings, file, ProgramFolder(), ProgramVersion());
}

void LoadSettings(AppSettings& s, const std::string& file, const std::string& programFolder,
                  const FileVersion& programVersion) {
    IniFile ini(file);
    // A settings file that cannot be written (read-only, full disk) must not
    // cost the user every setting for the run: reading goes on, and the
    // refusal is reported once everything has been read.
    std::optional<IniWriteError> refused;

    // A new version may lay out its windows differently: forget the old
    // layout, but keep the recent-scans list and the image viewer's place.
    const std::string version = LongVersion(programVersion);
    Attempt(refused, [&] {
        // A file without LastAppVersion reads as kNoAppVersion, so it counts as older and goes
        // through the erasing too.
        if (IsOlderVersion(ini.ReadString(section::Config, key::LastAppVersion, kNoAppVersion), version)) {
            for (const char* name : {section::OldForm, section::Organizer, section::DirSel, section::MainProperties,
                                     section::MainToolbar, section::OldMainToolbar})
                ini.EraseSection(name);
        }
        // Stored after the erasing: if an erase is refused, the step ends before this line, the
        // old version stays in the file, and the next start tries again.
        ini.WriteString(section::Config, key::LastAppVersion, version);
    });

    s.StopFlag = true;

    // Each table row supplies the member pointer, so one loop fills all the folders. It has to run
    // before LastDstDir is read, whose default is BmpDir.
    for (const OutputKindInfo& kind : OutputKinds())
        s.*kind.Folder = ini.ReadString(section::Config, kind.FolderKey, DefaultKindFolder(programFolder, kind.Kind));

    // The default already carries the closing ";" that NormalisedSrchDir would add.
    s.SrchDir = ini.ReadString(section::Config, key::SrchDir, HomeFolder() + ";");
    s.ExtDefs = ini.ReadString(section::Config, key::ExtDefs, kDefaultExtDefs);
    s.LogFile = ini.ReadBool(section::Config, key::LogFile, false);
    for (const OutputKindInfo& kind : OutputKinds())
        s.*kind.Flag = ini.ReadBool(section::Config, kind.FlagKey, kind.FlagDefault);
    s.ScanDFM = ini.ReadBool(section::Config, key::ScanDFM, false);
    s.NoDupes = ini.ReadBool(section::Config, key::NoDupes, false);
    s.MaxX = ini.ReadInteger(section::Config, key::MaxX, 64);
    s.MaxY = ini.ReadInteger(section::Config, key::MaxY, 32);
    s.ShowMsgs = ini.ReadBool(section::Config, key::ShowMsgs, true);
    // The options the file-scanning options dialog saves are read back too,
    // each with its start value as the default (the kind flags SrchString,
    // Ico2Bmp and SrchDisabled above as well); otherwise every start would
    // silently undo them.
    s.SrchVersion = ini.ReadBool(section::Config, key::SrchVersion, true);
    s.SplitIco = ini.ReadBool(section::Config, key::SplitIco, true);
    s.SplitGlyph = ini.ReadBool(section::Config, key::SplitGlyph, false);
    s.HideWarn = ini.ReadBool(section::Config, key::HideWarn, false);
    s.DirMode = ReadInRange(ini, key::DirMode, 0, 0, kMaxDirMode);
    s.FilMode = ReadInRange(ini, key::FilMode, 0, 0, kMaxFilMode);
    s.Cleanup = ini.ReadBool(section::Config, key::Cleanup, false);
    s.Recycle = ini.ReadBool(section::Config, key::Recycle, false);
    s.JPGQuality = ReadInRange(ini, key::JPGQuality, 60, 0, kMaxJPGQuality);
    s.IcoBmpBG = ini.ReadInteger(section::Config, key::IcoBmpBG, 0);
    s.Ico3D = ini.ReadBool(section::Config, key::Ico3D, false);
    s.SaveStrID = ini.ReadBool(section::Config, key::SaveStrID, false);
    s.SaveFrmText = ini.ReadBool(section::Config, key::SaveFrmText, false);
    s.SaveFrmBmp = ini.ReadBool(section::Config, key::SaveFrmBmp, false);
    s.SaveFrmJPG = ini.ReadBool(section::Config, key::SaveFrmJPG, false);
    s.SaveMnuTxt = ini.ReadBool(section::Config, key::SaveMnuTxt, false);

    // Follows BmpDir for as long as the key is missing from the file.
    s.LastDstDir = ini.ReadString(section::Config, key::LastDstDir, s.BmpDir);
    s.WebProxy = ini.ReadString(section::Config, key::WebProxy, "");
    s.UpdateURL = ini.ReadString(section::Config, key::UpdateURL, kDefaultUpdateURL);
    s.UpdateTimeout = ReadInRange(ini, key::UpdateTimeout, kDefaultUpdateTimeout, 1, kMaxUpdateTimeout);
    s.OrgTips = ini.ReadBool(section::Config, key::OrgTips, true);
    s.ResLang = ReadInRange(ini, key::ResLang, 0, kMinResLang, kMaxResLang);
    s.AutoScroll = ini.ReadBool(section::Config, key::AutoScroll, true);
    s.LastDirScanned = ini.ReadString(section::Config, key::LastDirScanned, "");
    s.LastDirScan = ini.ReadString(section::Config, key::LastDirScan, "");

    s.Server = ini.ReadString(section::NNTP, key::Server, kDefaultNewsServer);
    s.Name = ini.ReadString(section::NNTP, key::Name, "");
    // `file` is passed along because the key is looked for beside it. A value that cannot be
    // opened leaves Pass empty and the reason in PassProblem, and loading goes on.
    s.Pass = OpenPassword(ini.ReadString(section::NNTP, key::Pass, ""), file, &s.PassProblem);
    // The names are appended directly, so programFolder has to end in "/" here and on the next
    // line.
    s.DL_Path = ini.ReadString(section::NNTP, key::DL_Path, programFolder + "NewsGrab");
    s.NewSrc = ini.ReadString(section::NNTP, key::NewSrc, programFolder + "NewSrc.Lst");
    s.KBfrom = ini.ReadInteger(section::NNTP, key::KBfrom, 20);
    s.KBTo = ini.ReadInteger(section::NNTP, key::KBTo, 500);
    s.Verbose = ini.ReadBool(section::NNTP, key::Verbose, false);
    s.SaveExpand = ini.ReadBool(section::NNTP, key::SaveExpand, true);
    s.MsgGaugeCol = ini.ReadInteger(section::NNTP, key::MsgGaugeCol, 32768);
    s.GrpGaugeCol = ini.ReadInteger(section::NNTP, key::GrpGaugeCol, 32768);
    // This key lives in [Config] although its neighbours are in [NNTP]; reading it from their
    // section would miss the stored value.
    s.ImgSingle = ini.ReadBool(section::Config, key::ImgSingle, true);
    s.Imager = ini.ReadString(section::NNTP, key::Imager, "");
    s.ImagerType = ReadInRange(ini, key::ImagerType, 0, 0, kMaxImagerType);
    s.TLS = ini.ReadBool(section::NNTP, key::TLS, false);
    s.Port = ini.ReadInteger(section::NNTP, key::Port, 0);
    // The default of 0 is out of range on purpose of this test, so a missing port and an invalid
    // one end alike: 563, the standard port for news over TLS, or 119 without it. TLS must
    // therefore be read first.
    if (s.Port < 1 || s.Port > kMaxPort) s.Port = s.TLS ? 563 : 119;
    s.CAFile = ini.ReadString(section::NNTP, key::CAFile, "");
    s.Timeout = ini.ReadInteger(section::NNTP, key::Timeout, 60);
    if (s.Timeout < 1 || s.Timeout > kMaxNewsTimeout) s.Timeout = 60;
    // Writes the value just read, so a key that is already there keeps its content. A refusal here
    // is recorded only if the version step had none.
    Attempt(refused, [&] { ini.WriteString(section::NNTP, key::NewSrc, s.NewSrc); });

    // Built from the masks as stored, before they are normalised below.
    s.OpenFilter = std::string("Resource Containers (") + kDefaultExtDefs + ")|" + kDefaultExtDefs +
                   "|Configured extensions (" + s.ExtDefs + ")|" + s.ExtDefs +
                   "|Dynamic libraries (*.DLL;*.OCX)|*.DLL;*.OCX|EXE files (*.EXE)|*.EXE|All files (*.*)|*.*";

    // Cleared first because the loop appends; loading twice into the same object would otherwise
    // double the list. An empty entry still adds its ";": "a", "" and "b" give "a;;b;".
    s.ExcludeList.clear();
    for (const std::string& entry : ReadExcludedFiles(ini)) s.ExcludeList += entry + ";";

    s.ExtDefs = NormalisedExtDefs(s.ExtDefs);
    s.SrchDir = NormalisedSrchDir(s.SrchDir);

    // Thrown as the very last step, so a caller that catches it holds completely loaded settings
    // and can carry on with them.
    if (refused) throw *refused;
}

// "/a,/b" becomes "/a;/b;". An empty list stays empty instead of turning into a lone ";", and a
// list already in this form comes back unchanged.
std::string NormalisedSrchDir(const std::string& srchDir) {
    std::string list = ReplaceChar(srchDir, ',', ';');
    if (!list.empty() && list.back() != ';') list += ';';
    return list;
}

// Adds no closing ";", unlike the folder list: "*.DLL,*.EXE" becomes "*.DLL;*.EXE". Only a truly
// empty text gets the defaults; a single blank is kept.
std::string NormalisedExtDefs(const std::string& extDefs) {
    return ReplaceChar(extDefs.empty() ? std::string(kDefaultExtDefs) : extDefs, ',', ';');
}

std::vector<std::string> ReadExcludedFiles(const IniFile& ini) {
    std::vector<std::string> entries;
    std::int32_t count = ini.ReadInteger(section::ExcludeFiles, key::Count, 0);
    if (count > kMaxExcludedFiles) count = kMaxExcludedFiles;
    // A missing, zero or negative Count means no entries, whatever FileN keys the section holds.
    if (count <= 0) return entries;
    // One pass over the section instead of one lookup per entry.
    std::unordered_map<std::string, std::string> files;
    // Keys are lowered so that the lookup ignores letter case. emplace keeps the first of two keys
    // that differ only in case.
    for (auto& [k, v] : ini.ReadSectionValues(section::ExcludeFiles)) files.emplace(LowerAscii(k), std::move(v));
    // The number is appended in plain decimal, so "File3" is found but "File03" is not.
    const std::string prefix = LowerAscii(key::FilePrefix);
    for (std::int32_t i = 1; i <= count; ++i) {
        auto it = files.find(prefix + std::to_string(i));
        // A gap keeps its place: Count = 3 without File2 gives three entries with an empty one in
        // the middle, so positions still match the key numbers.
        entries.push_back(it != files.end() ? it->second : std::string());
    }
    return entries;
}

std::string WriteExcludedFiles(IniFile& ini, const std::vector<std::string>& lines) {
    std::string list;
    std::int32_t n = 0;
    for (const std::string& line : lines) {
        // Empty lines use up no number, so the stored keys have no gaps: "a", "" and "b" become
        // File1=a, File2=b and Count=2, and the result is "a;b;".
        if (line.empty()) continue;
        ++n;
        ini.WriteString(section::ExcludeFiles, key::FilePrefix + std::to_string(n), line);
        list += line + ";";
    }
    // Comes last, so if a write above is refused the exception leaves the previous Count in the
    // file.
    ini.WriteInteger(section::ExcludeFiles, key::Count, n);
    return list;
}

// Writes the fields as they are held, without range checks. An option saved here must also be read
// in LoadSettings under the same section and key, or the next start resets it. Nothing from [NNTP]
// is written, so the password does not pass through here.
void WriteScanOptions(const AppSettings& s, IniFile& ini) {
    const char* c = section::Config;
    // Not the key that the layout check compares; that one is LastAppVersion, which LoadSettings
    // stores.
    ini.WriteString(c, key::Version, s.ShortVersion);
    // Folders and kind flags are written by name although loading walks the OutputKind table, so a
    // kind added to the table also needs its folder and flag lines here.
    ini.WriteString(c, key::BmpDir, s.BmpDir);
    ini.WriteString(c, key::IcoDir, s.IcoDir);
    ini.WriteString(c, key::CurDir, s.CurDir);
    ini.WriteString(c, key::JPGDir, s.JPGDir);
    ini.WriteString(c, key::AVIDir, s.AVIDir);
    ini.WriteString(c, key::WAVDir, s.WAVDir);
    ini.WriteString(c, key::HTMDir, s.HTMDir);
    ini.WriteString(c, key::TLBDir, s.TLBDir);
    ini.WriteString(c, key::EXEDir, s.EXEDir);
    ini.WriteString(c, key::TXTDir, s.TXTDir);
    ini.WriteString(c, key::SrchDir, s.SrchDir);
    ini.WriteString(c, key::FontDir, s.FontDir);
    ini.WriteString(c, key::DlgDir, s.DlgDir);
    ini.WriteString(c, key::RCDataDir, s.RCDataDir);
    ini.WriteString(c, key::StringDir, s.StringDir);
    ini.WriteString(c, key::MenuDir, s.MenuDir);
    ini.WriteString(c, key::DisabledDir, s.DisabledDir);
    // After loading, this and SrchDir hold the normalised lists, so commas typed into the file
    // come back as ";" once the options are saved.
    ini.WriteString(c, key::ExtDefs, s.ExtDefs);
    ini.WriteString(c, key::BigBMPDir, s.BigBMPDir);
    ini.WriteString(c, key::IcoBmpDir, s.IcoBmpDir);
    ini.WriteInteger(c, key::IcoBmpBG, s.IcoBmpBG);
    ini.WriteBool(c, key::Ico3D, s.Ico3D);
    ini.WriteBool(c, key::LogFile, s.LogFile);
    ini.WriteBool(c, key::SrchBMP, s.SrchBMP);
    ini.WriteBool(c, key::SrchICO, s.SrchICO);
    ini.WriteBool(c, key::SrchCUR, s.SrchCUR);
    ini.WriteBool(c, key::SrchJPG, s.SrchJPG);
    ini.WriteBool(c, key::SrchAVI, s.SrchAVI);
    ini.WriteBool(c, key::SrchWAV, s.SrchWAV);
    ini.WriteBool(c, key::SrchHTM, s.SrchHTM);
    ini.WriteBool(c, key::SrchTLB, s.SrchTLB);
    ini.WriteBool(c, key::SrchEXE, s.SrchEXE);
    ini.WriteBool(c, key::SrchTXT, s.SrchTXT);
    ini.WriteBool(c, key::SrchFont, s.SrchFont);
    ini.WriteBool(c, key::SrchString, s.SrchString);
    ini.WriteBool(c, key::SrchMenu, s.SrchMenu);
    ini.WriteBool(c, key::SrchDlg, s.SrchDlg);
    ini.WriteBool(c, key::SrchRCData, s.SrchRCData);
    ini.WriteBool(c, key::SrchDisabled, s.SrchDisabled);
    ini.WriteBool(c, key::SrchVersion, s.SrchVersion);
    ini.WriteBool(c, key::NoDupes, s.NoDupes);
    ini.WriteBool(c, key::Ico2Bmp, s.Ico2Bmp);
    ini.WriteBool(c, key::SplitIco, s.SplitIco);
    ini.WriteBool(c, key::SplitGlyph, s.SplitGlyph);
    ini.WriteBool(c, key::BigBmpLogic, s.BigBmpLogic);
    ini.WriteBool(c, key::HideWarn, s.HideWarn);
    ini.WriteBool(c, key::ScanDFM, s.ScanDFM);
    ini.WriteInteger(c, key::DirMode, s.DirMode);
    ini.WriteInteger(c, key::FilMode, s.FilMode);
    ini.WriteInteger(c, key::MaxX, s.MaxX);
    ini.WriteInteger(c, key::MaxY, s.MaxY);
    ini.WriteBool(c, key::ShowMsgs, s.ShowMsgs);
    ini.WriteBool(c, key::Cleanup, s.Cleanup);
    ini.WriteBool(c, key::Recycle, s.Recycle);
    // Once this has been written, LastDstDir stops following BmpDir, because the default in
    // LoadSettings applies only to a missing key.
    ini.WriteString(c, key::LastDstDir, s.LastDstDir);
    // A value outside 0 to kMaxJPGQuality would be stored as it is and read back as 60 at the next
    // start.
    ini.WriteInteger(c, key::JPGQuality, s.JPGQuality);
    ini.WriteString(c, key::WebProxy, s.WebProxy);
    ini.WriteBool(c, key::AutoScroll, s.AutoScroll);
    ini.WriteBool(c, key::SaveStrID, s.SaveStrID);
    ini.WriteBool(c, key::SaveFrmText, s.SaveFrmText);
    ini.WriteBool(c, key::SaveFrmBmp, s.SaveFrmBmp);
    ini.WriteBool(c, key::SaveFrmJPG, s.SaveFrmJPG);
    ini.WriteBool(c, key::SaveMnuTxt, s.SaveMnuTxt);
    ini.WriteBool(c, key::OrgTips, s.OrgTips);
    ini.WriteInteger(c, key::ResLang, s.ResLang);
}

}  // namespace trovex
