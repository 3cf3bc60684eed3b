/*
 * Turns a log line into a path, the path into a kind of preview, and a dialog or text file into
 * what can be shown for it. The functions share no state. PreviewKindOf looks at the name alone,
 * so a kind is no promise that the file exists or can be read.
 */
#include "PreviewKind.h"

#include <QFile>
#include <QFileInfo>

namespace trovex {

namespace {
// Only the head of a text is previewed: the label is no editor.
constexpr int kPreviewLines = 100;
}  // namespace

QString PreviewPathOfLine(const QString& line) {
    QString rest = line.mid(8);
    // "writing /tmp/A.BMP .." has become "/tmp/A.BMP .." by now and is cut to "/tmp/A.BMP"; a line
    // without the ending keeps its whole rest.
    qsizetype end = rest.indexOf(QStringLiteral(" .."));
    if (end >= 0) rest.truncate(end);
    return rest;
}

PreviewKind PreviewKindOf(const QString& path) {
    // Taking the file name first keeps a dot in a folder from counting: "/a.b/readme" has no
    // extension.
    QString name = QFileInfo(path).fileName();
    qsizetype dot = name.lastIndexOf('.');
    if (dot < 0) return PreviewKind::None;
    QString ext = name.mid(dot).toUpper();
    static const struct {
        const char* Ext;
        PreviewKind Kind;
    } kTable[] = {
        {".BMP", PreviewKind::Picture}, {".WMF", PreviewKind::Picture}, {".ICO", PreviewKind::Picture},
        {".JPG", PreviewKind::Picture}, {".JPEG", PreviewKind::Picture}, {".CUR", PreviewKind::Cursor},
        {".DLG", PreviewKind::Dialog},  {".AVI", PreviewKind::Media},   {".WAV", PreviewKind::Media},
        {".MPG", PreviewKind::Media},   {".MOV", PreviewKind::Media},   {".MID", PreviewKind::Media},
        {".MP3", PreviewKind::Media},   {".TXT", PreviewKind::Text},
        {".MNU", PreviewKind::Text},    {".HTM", PreviewKind::Text},    {".RTF", PreviewKind::Text},
        {".BAT", PreviewKind::Text},    {".CSS", PreviewKind::Text},    {".REGSTRUCT", PreviewKind::Text},
        {".HTT", PreviewKind::Text},
    };
    for (const auto& row : kTable)
        if (ext == QLatin1String(row.Ext)) return row.Kind;
    return PreviewKind::None;
}

QString DialogSnapshotOf(const QString& dlgPath) {
    // Drops the four characters of ".DLG", so the path must end in an extension of that length.
    QString base = dlgPath.left(dlgPath.size() - 4);
    QString jpg = base + QStringLiteral(".JPG");
    return QFileInfo::exists(jpg) ? jpg : base + QStringLiteral(".BMP");
}

QString TextPreviewOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text;
    if (path.endsWith(QStringLiteral(".RTF"), Qt::CaseInsensitive))
        text = QStringLiteral("[Please use Wordpad for better viewing]\n");
    for (int i = 0; i < kPreviewLines && !file.atEnd(); ++i) {
        // A line longer than 64 KiB arrives in pieces, and each piece counts towards the limit and
        // gets its own line break.
        QByteArray raw = file.readLine(64 * 1024);
        while (raw.endsWith('\n') || raw.endsWith('\r')) raw.chop(1);
        // Blank lines are left out of the text but still use up one of the 100 turns.
        if (raw.isEmpty()) continue;
        // Extracted texts are UTF-8 or the Windows code page; Latin-1 keeps
        // every byte visible when UTF-8 does not fit.
        QString line = QString::fromUtf8(raw);
        if (line.contains(QChar::ReplacementCharacter)) line = QString::fromLatin1(raw);
        text += line + '\n';
    }
    return text;
}

}  // namespace trovex
