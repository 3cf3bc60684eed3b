#include "FolderGuard.h"

#include <QDir>

namespace trovex {

namespace {

QString Clean(const QString& path) { return path.isEmpty() ? path : QDir::cleanPath(path); }

// True when `folder` is `inner` or holds it.
bool Holds(const QString& folder, const QString& inner) {
    if (inner.isEmpty()) return false;
    if (folder == inner) return true;
    QString prefix = folder.endsWith('/') ? folder : folder + '/';
    return inner.startsWith(prefix);
}

}  // namespace

QString DeleteDirRefusal(const QString& folder, const QString& home, const QString& programFolder) {
    QString f = Clean(folder.trimmed());
    if (f.isEmpty()) return QStringLiteral("No directory is selected.");
    if (f == QLatin1String("/")) return QStringLiteral("\"/\" holds every folder of this computer and cannot be deleted.");
    if (Holds(f, Clean(home)))
        return QStringLiteral("\"%1\" is your home folder or holds it and cannot be deleted.").arg(f);
    if (Holds(f, Clean(programFolder)))
        return QStringLiteral("\"%1\" holds Trovex itself and cannot be deleted.").arg(f);
    return {};
}

}  // namespace trovex
