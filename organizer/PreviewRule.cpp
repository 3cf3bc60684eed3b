#include "PreviewRule.h"

#include <QFileInfo>

namespace trovex {

namespace {
// Five characters hold ".JPEG" and ".HTML"; longer extensions are compared
// by their head.
constexpr int kExtensionChars = 5;
}  // namespace

QString PreviewExtension(const QString& fileName) {
    QString name = QFileInfo(fileName).fileName();
    qsizetype dot = name.lastIndexOf('.');
    if (dot < 0 || dot == name.size() - 1) return {};
    return name.mid(dot, kExtensionChars).toUpper();
}

PreviewKind OrganizerPreviewKind(const QString& fileName) {
    QString ext = PreviewExtension(fileName);
    if (ext.isEmpty()) return PreviewKind::None;
    static const struct {
        const char* List;
        PreviewKind Kind;
    } kRules[] = {
        // The scan also writes MP3 sounds, and MIDI files sit beside the
        // clips people collect: both play like the rest.
        {".AVI;.WAV;.MPG;.MOV;.MID;.MP3", PreviewKind::Media},
        {".TXT;.MNU;.HTM;.HTML;.RTF;.BAT;.CSS;.REGSTRUCT;.HTT", PreviewKind::Text},
        {".BMP;.ICO;.WMF;.JPG;.JPEG;", PreviewKind::Picture},
    };
    for (const auto& rule : kRules)
        if (QLatin1String(rule.List).contains(ext)) return rule.Kind;
    if (ext == QLatin1String(".CUR")) return PreviewKind::Cursor;
    if (QLatin1String(".DLG").contains(ext)) return PreviewKind::Dialog;
    return PreviewKind::None;
}

}  // namespace trovex
