/*
 * Finds unused names by trying numbers between stem and extension until the folder has no such
 * entry; nothing is reserved, so the caller should create the file soon.
 */
#include "FreeName.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace trovex {

namespace {

// Numbers tried before giving up on a folder that holds them all.
constexpr int kMaxNumber = 100000;

// The extension keeps its dot: "a.tar.gz" gives "a.tar" and ".gz". A dot in front, as in
// ".profile", starts no extension.
void SplitName(const QString& name, QString& stem, QString& ext) {
    qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0) {
        stem = name;
        ext.clear();
    } else {
        stem = name.left(dot);
        ext = name.mid(dot);
    }
}

bool Taken(const QString& folder, const QString& name) {
    // A dangling link takes a name as well.
    QFileInfo info(folder + '/' + name);
    return info.exists() || info.isSymLink();
}

QString Numbered(const QString& folder, const QString& stem, const QString& ext, int from) {
    for (int n = from; n < kMaxNumber; ++n) {
        QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext);
        if (!Taken(folder, candidate)) return candidate;
    }
    return {};
}

}  // namespace

QString FreeNameIn(const QString& folder, const QString& name) {
    if (!Taken(folder, name)) return name;
    QString stem, ext;
    SplitName(name, stem, ext);
    return Numbered(folder, stem, ext, 2);
}

QString CloneNameIn(const QString& folder, const QString& name) {
    QString stem, ext;
    SplitName(name, stem, ext);
    static const QRegularExpression kNumbered(QStringLiteral("^(.*) \\((\\d{1,5})\\)$"));
    QRegularExpressionMatch m = kNumbered.match(stem);
    // "pic (4)" counts on from 5. After "pic (99999)" the loop starts at its limit, so the result
    // is empty.
    if (m.hasMatch()) return Numbered(folder, m.captured(1), ext, m.captured(2).toInt() + 1);
    return Numbered(folder, stem, ext, 2);
}

}  // namespace trovex
