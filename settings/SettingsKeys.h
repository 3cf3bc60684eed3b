// Every section and key name of the settings file, spelled as the program
// reads them. Names compare without regard to letter case in the file, so a
// writer may spell a key differently (the options dialog writes "BigBmpDir",
// start-up reads "BigBMPDir") and still mean the same key.
#pragma once

namespace trovex {

namespace section {
inline constexpr char Config[] = "Config";
inline constexpr char DFM_Info[] = "DFM_Info";
inline constexpr char ExcludeFiles[] = "ExcludeFiles";
inline constexpr char NNTP[] = "NNTP";
inline constexpr char NNTP_Grps[] = "NNTP_Grps";

// Window layout, stored by the windows themselves.
inline constexpr char MainProperties[] = "MainProperties";
inline constexpr char MainToolbar[] = "MainProperties\\TfrmMainToolbar";
inline constexpr char RecentScans[] = "MainProperties\\TfrmMain.ResHist";
inline constexpr char DirSel[] = "DirSel";
inline constexpr char Organizer[] = "Organizer";
inline constexpr char ImageViewer[] = "frmImgView";
// Layout sections of earlier versions; only ever erased.
inline constexpr char OldForm[] = "Form";
inline constexpr char OldMainToolbar[] = "frmMain\\TfrmMainToolbar";
}  // namespace section

namespace key {
// [Config]: output folders, in the order of OutputKind.
inline constexpr char BmpDir[] = "BmpDir";
inline constexpr char IcoDir[] = "IcoDir";
inline constexpr char CurDir[] = "CurDir";
inline constexpr char AVIDir[] = "AVIDir";
inline constexpr char JPGDir[] = "JPGDir";
inline constexpr char WAVDir[] = "WAVDir";
inline constexpr char HTMDir[] = "HTMDir";
inline constexpr char EXEDir[] = "EXEDir";
inline constexpr char TXTDir[] = "TXTDir";
inline constexpr char TLBDir[] = "TLBDir";
inline constexpr char StringDir[] = "StringDir";
inline constexpr char RCDataDir[] = "RCDataDir";
inline constexpr char FontDir[] = "FontDir";
inline constexpr char DlgDir[] = "DlgDir";
inline constexpr char MenuDir[] = "MenuDir";
inline constexpr char IcoBmpDir[] = "IcoBmpDir";
inline constexpr char BigBMPDir[] = "BigBMPDir";
inline constexpr char DisabledDir[] = "DisabledDir";

// [Config]: the flags that enable each output kind, in the same order.
inline constexpr char SrchBMP[] = "SrchBMP";
inline constexpr char SrchICO[] = "SrchICO";
inline constexpr char SrchCUR[] = "SrchCUR";
inline constexpr char SrchAVI[] = "SrchAVI";
inline constexpr char SrchJPG[] = "SrchJPG";
inline constexpr char SrchWAV[] = "SrchWAV";
inline constexpr char SrchHTM[] = "SrchHTM";
inline constexpr char SrchEXE[] = "SrchEXE";
inline constexpr char SrchTXT[] = "SrchTXT";
inline constexpr char SrchTLB[] = "SrchTLB";
inline constexpr char SrchString[] = "SrchString";
inline constexpr char SrchRCData[] = "SrchRCData";
inline constexpr char SrchFont[] = "SrchFont";
inline constexpr char SrchDlg[] = "SrchDlg";
inline constexpr char SrchMenu[] = "SrchMenu";
inline constexpr char Ico2Bmp[] = "Ico2Bmp";
inline constexpr char BigBmpLogic[] = "BigBmpLogic";
inline constexpr char SrchDisabled[] = "SrchDisabled";

// [Config]: search list and file selection.
inline constexpr char SrchDir[] = "SrchDir";
inline constexpr char ExtDefs[] = "ExtDefs";

// [Config]: processing options.
inline constexpr char LogFile[] = "LogFile";
inline constexpr char ShowMsgs[] = "ShowMsgs";
inline constexpr char NoDupes[] = "NoDupes";
inline constexpr char MaxX[] = "MaxX";
inline constexpr char MaxY[] = "MaxY";
inline constexpr char ScanDFM[] = "ScanDFM";
inline constexpr char SrchVersion[] = "SrchVersion";
inline constexpr char SplitIco[] = "SplitIco";
inline constexpr char SplitGlyph[] = "SplitGlyph";
inline constexpr char HideWarn[] = "HideWarn";
inline constexpr char DirMode[] = "DirMode";
inline constexpr char FilMode[] = "FilMode";
inline constexpr char Cleanup[] = "Cleanup";
inline constexpr char Recycle[] = "Recycle";
inline constexpr char JPGQuality[] = "JPGQuality";
inline constexpr char IcoBmpBG[] = "IcoBmpBG";
inline constexpr char Ico3D[] = "Ico3D";
inline constexpr char SaveStrID[] = "SaveStrID";
inline constexpr char SaveFrmText[] = "SaveFrmText";
inline constexpr char SaveFrmBmp[] = "SaveFrmBmp";
inline constexpr char SaveFrmJPG[] = "SaveFrmJPG";
inline constexpr char SaveMnuTxt[] = "SaveMnuTxt";
inline constexpr char Version[] = "Version";

// [Config]: user interface and viewers.
inline constexpr char AutoScroll[] = "AutoScroll";
inline constexpr char OrgTips[] = "OrgTips";
inline constexpr char ResLang[] = "ResLang";
inline constexpr char ImgSingle[] = "ImgSingle";
inline constexpr char ImagerType[] = "ImagerType";
inline constexpr char WebProxy[] = "WebProxy";
inline constexpr char UpdateURL[] = "UpdateURL";
inline constexpr char UpdateTimeout[] = "UpdateTimeout";
inline constexpr char BrowseDirH[] = "BrowseDirH";
inline constexpr char BrowseDirW[] = "BrowseDirW";
inline constexpr char Brow_NativeSave[] = "Brow_NativeSave";
inline constexpr char Info_Brow[] = "Info_Brow";
inline constexpr char Info_DFM[] = "Info_DFM";

// [Config]: run state.
inline constexpr char LastSuccess[] = "LastSuccess";
inline constexpr char LastDirScanned[] = "LastDirScanned";
inline constexpr char LastDirScan[] = "LastDirScan";
inline constexpr char Recursive[] = "Recursive";
inline constexpr char LastDstDir[] = "LastDstDir";
inline constexpr char LastAppVersion[] = "LastAppVersion";

// [DFM_Info]
inline constexpr char DontShow[] = "DontShow";

// [ExcludeFiles]: Count, then File1 ... File<Count>.
inline constexpr char Count[] = "Count";
inline constexpr char FilePrefix[] = "File";

// [NNTP]
inline constexpr char Server[] = "Server";
inline constexpr char Name[] = "Name";
inline constexpr char Pass[] = "Pass";
inline constexpr char DL_Path[] = "DL_Path";
inline constexpr char NewSrc[] = "NewSrc";
inline constexpr char KBfrom[] = "KBfrom";
inline constexpr char KBTo[] = "KBTo";
inline constexpr char Verbose[] = "Verbose";
inline constexpr char SaveExpand[] = "SaveExpand";
inline constexpr char MsgGaugeCol[] = "MsgGaugeCol";
inline constexpr char GrpGaugeCol[] = "GrpGaugeCol";
inline constexpr char Imager[] = "Imager";
inline constexpr char Group[] = "Group";
inline constexpr char Port[] = "Port";
inline constexpr char TLS[] = "TLS";
inline constexpr char CAFile[] = "CAFile";
inline constexpr char Timeout[] = "Timeout";

// [NNTP_Grps]: keys "0", "1", ... hold group names; the group's index
// followed by one of these holds an article number.
inline constexpr char CurrSuffix[] = "_Curr";
inline constexpr char LastSuffix[] = "_Last";
}  // namespace key

}  // namespace trovex
