// What the grab window's preview does with a line of the log: the line
// "writing <path> .." names a file just written, and its extension decides
// how it is shown.
#pragma once

#include <QString>

namespace trovex {

enum class PreviewKind {
    None,     // nothing to show: the picture is hidden
    Picture,  // .BMP .WMF .ICO .JPG .JPEG
    Cursor,   // .CUR
    Dialog,   // .DLG: its snapshot picture beside it
    Media,    // .AVI .WAV .MPG .MOV, and the .MID and .MP3 sounds a scan writes
    Text,     // .TXT .MNU .HTM .RTF .BAT .CSS .REGSTRUCT .HTT
};

// The path a log line names: the line without its first 8 characters (the
// length of "writing ") and without everything from " .." on. The letter
// case of the path is kept: Linux file names are case-sensitive, so the
// upper-cased text would name another file.
QString PreviewPathOfLine(const QString& line);

// The kind of preview for a path, by its extension (any letter case).
PreviewKind PreviewKindOf(const QString& path);

// The snapshot of a dialog file: the same name with ".JPG" when that file
// exists, else with ".BMP" (which may not exist either).
QString DialogSnapshotOf(const QString& dlgPath);

// The text preview: the non-empty lines among the first 100 lines of the
// file, each followed by a line break, behind a hint for RTF files.
QString TextPreviewOf(const QString& path);

}  // namespace trovex
