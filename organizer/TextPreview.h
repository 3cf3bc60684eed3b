// The organizer's text preview: the non-empty lines among the first 100
// lines of a file, each followed by a line break. It reads a bounded head of
// the file, so a file of gigabytes, or one without a single line break,
// previews as fast as a small one.
#pragma once

#include <QByteArray>
#include <QString>

namespace trovex {

// How much of a file the text preview reads at most.
inline constexpr qint64 kTextPreviewBytes = 256 * 1024;
// Longer lines are cut (with "…"): a label lays out a line of that length
// slowly and nobody reads it in a preview.
inline constexpr int kTextPreviewLineChars = 1000;

// The preview of a file whose first bytes are `head`. Lines end in LF, CR LF
// or CR; text that is not UTF-8 is read as Windows-1252.
QString TextPreviewOfHead(const QByteArray& head);

// The preview of the file at `path`; empty when it cannot be read.
QString TextPreviewOfFile(const QString& path);

}  // namespace trovex
