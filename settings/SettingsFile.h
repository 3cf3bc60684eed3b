// The settings file and the loading of AppSettings from it.
#pragma once

#include <string>
#include <vector>

#include "AppSettings.h"
#include "SettingsVersion.h"

namespace trovex {

class IniFile;

// The file masks a scan opens when the settings name none.
inline constexpr char kDefaultExtDefs[] =
    "*.DLL;*.EXE;*.OCX;*.SCR;*.BPL;*.DPL;*.CPL;*.CNV;*.TLB;*.VBX;*.ACM;*.AX;*.WPC;*.DRV;*.SYS;*.TSP;*.FLT";
// The news server of a settings file that names none; the news grabber
// counts itself unconfigured while Server still holds it.
inline constexpr char kDefaultNewsServer[] = "news.eternal-september.org";
// The version stored by no program at all: older than every real one.
inline constexpr char kNoAppVersion[] = "1.0.0";

// ProgramFolder() + "Trovex.INI".
std::string SettingsFile();

// Fills Settings() from SettingsFile() for this program.
void LoadSettings();
// Fills `settings` from `file`, with the defaults of this program (its
// folder and version).
void LoadSettings(AppSettings& settings, const std::string& file);
// Fills `settings` from `file`, with the defaults of a program in
// `programFolder` (trailing "/") whose version is `programVersion`:
// - erases the layout sections when the file was last used by an older
//   version, then stores this version as LastAppVersion;
// - reads every key that start-up reads, with its default, and derives
//   OpenFilter and ExcludeList; sets StopFlag;
// - writes [NNTP] NewSrc back, so the key exists after the first start;
// - normalises SrchDir and ExtDefs.
// When the file cannot be written, every field is still read from it; the
// first refused write is then thrown as IniWriteError once loading is done.
void LoadSettings(AppSettings& settings, const std::string& file, const std::string& programFolder,
                  const FileVersion& programVersion);

// The start-up rules for the two lists: "," becomes ";" in both; an empty
// ExtDefs becomes the default; a SrchDir that is not empty ends in ";".
std::string NormalisedSrchDir(const std::string& srchDir);
std::string NormalisedExtDefs(const std::string& extDefs);

// Writes the keys of the file-scanning options, as the options dialog saves
// them on OK, in its order: Version (ShortVersion), the folders, SrchDir,
// ExtDefs, the kind flags and every processing and display option, with
// LastDstDir and WebProxy as they are, and last ResLang. [DFM_Info] and [ExcludeFiles] are
// the dialog's own to write. Stops at the first refused write
// (IniWriteError); the keys written before it stay written.
void WriteScanOptions(const AppSettings& settings, IniFile& ini);

// The entries [ExcludeFiles] File1 to File<Count>, in order; a missing key
// is an empty entry. Count is bounded against damaged files.
std::vector<std::string> ReadExcludedFiles(const IniFile& ini);
// Writes the non-empty `lines` as [ExcludeFiles] File1 to File<n>, then
// Count = n, and returns the ExcludeList they make (each followed by ";").
// Keys above n that a longer list left are not removed: Count bounds them.
std::string WriteExcludedFiles(IniFile& ini, const std::vector<std::string>& lines);

}  // namespace trovex
