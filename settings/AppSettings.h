// The configuration of the whole program: one record, read from the settings
// file once at start-up and read directly by every part of the program.
// Fields carry the names of their keys in the settings file; the run-time
// fields at the end have no key.
#pragma once

#include <cstdint>
#include <string>

namespace trovex {

// Ranges of the numbered options; a stored value outside reads as the
// option's start value.
inline constexpr std::int32_t kMaxJPGQuality = 100;
inline constexpr std::int32_t kMaxDirMode = 2;     // single folders, by first letter, by source path
inline constexpr std::int32_t kMaxFilMode = 1;     // by resource name, numeric
inline constexpr std::int32_t kMaxImagerType = 2;  // built-in viewer, associated program, Imager
// The update check waits at most this many seconds; an hour is already far
// beyond any answer worth waiting for.
inline constexpr std::int32_t kMaxUpdateTimeout = 3600;
inline constexpr std::int32_t kMinResLang = -1;      // the desktop's language
inline constexpr std::int32_t kMaxResLang = 0xFFFF;  // the largest LANGID
inline constexpr std::int32_t kMaxPort = 65535;
inline constexpr std::int32_t kMaxNewsTimeout = 3600;  // an hour without a byte is no slow server

struct AppSettings {
    // [Config] output folders (one per OutputKind).
    std::string BmpDir, IcoDir, CurDir, AVIDir, JPGDir, WAVDir, HTMDir, EXEDir, TXTDir, TLBDir;
    std::string StringDir, RCDataDir, FontDir, DlgDir, MenuDir, IcoBmpDir, BigBMPDir, DisabledDir;

    // [Config] flags that enable each output kind.
    bool SrchBMP = false, SrchICO = false, SrchCUR = false, SrchAVI = false, SrchJPG = false;
    bool SrchWAV = false, SrchHTM = false, SrchEXE = false, SrchTXT = false, SrchTLB = false;
    bool SrchString = false, SrchRCData = false, SrchFont = false, SrchDlg = false, SrchMenu = false;
    bool Ico2Bmp = false, BigBmpLogic = false, SrchDisabled = false;

    // [Config] search list and file masks, both ";"-separated.
    std::string SrchDir;
    std::string ExtDefs;

    // [Config] processing options.
    bool LogFile = false;
    bool ShowMsgs = false;
    bool NoDupes = false;
    std::int32_t MaxX = 0;  // 0: no limit
    std::int32_t MaxY = 0;
    bool ScanDFM = false;
    bool SrchVersion = false;
    bool SplitIco = false;
    bool SplitGlyph = false;
    bool HideWarn = false;
    std::int32_t DirMode = 0;
    std::int32_t FilMode = 0;
    bool Cleanup = false;
    bool Recycle = false;
    std::int32_t JPGQuality = 0;
    std::int32_t IcoBmpBG = 0;  // colour laid out as 0x00BBGGRR
    bool Ico3D = false;
    bool SaveStrID = false;
    bool SaveFrmText = false;
    bool SaveFrmBmp = false;
    bool SaveFrmJPG = false;
    bool SaveMnuTxt = false;  // true: menus as resource script, false: plain indented text

    // [Config] user interface and viewers.
    bool AutoScroll = false;
    bool OrgTips = false;
    // The language resources are taken in where a file stores several: 0
    // the first stored, -1 the desktop's language, else a LANGID.
    std::int32_t ResLang = 0;
    bool ImgSingle = false;
    std::int32_t ImagerType = 0;
    std::string WebProxy;
    std::string UpdateURL;          // address of the update page
    std::int32_t UpdateTimeout = 0;  // seconds the update check waits for the server

    // [Config] run state.
    std::string LastDirScanned;
    std::string LastDirScan;
    std::string LastDstDir;

    // [NNTP]
    std::string Server;
    std::string Name;
    std::string Pass;
    std::string DL_Path;
    std::string NewSrc;
    double KBfrom = 0;
    double KBTo = 0;
    bool Verbose = false;
    bool SaveExpand = false;
    std::int32_t MsgGaugeCol = 0;  // colours laid out as 0x00BBGGRR
    std::int32_t GrpGaugeCol = 0;
    std::string Imager;
    std::int32_t Port = 0;     // the news server's port: 119, or 563 with TLS
    bool TLS = false;          // NNTPS, the server's certificate verified
    std::string CAFile;        // PEM certificates trusted besides the system's
    std::int32_t Timeout = 0;  // seconds without any reply before a request fails

    // Run-time fields.
    bool StopFlag = false;       // true while no scan or news session runs, and once a stop is asked for
    std::string ShortVersion;    // the program's version, short form ("2.68d")
    std::string ExcludeList;     // every excluded full path followed by ";"
    std::string OpenFilter;      // filter of the file-open dialogs: description|masks|...
    std::string PendingScanDir;  // folder handed between the main window and a folder scan
    std::string CurrentFile;     // full path of the file being scanned
    bool CopyrightConfirmed = false;  // the copyright reminder was answered Yes in this run
    std::string PassProblem;     // why the stored news password could not be read, or empty

    bool operator==(const AppSettings&) const = default;
};

// The program's one record. It starts empty except for ShortVersion (the
// program's own version) until LoadSettings fills it.
AppSettings& Settings();

}  // namespace trovex
