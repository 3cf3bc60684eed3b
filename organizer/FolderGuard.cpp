/*
 * Asks CleanupRefusal about the trimmed folder and wraps its reason in a sentence for the user; an
 * empty result lets the deletion go ahead.
 */
#include "FolderGuard.h"

namespace trovex {

QString DeleteDirRefusal(const QString& folder, const AppSettings& settings, const CleanupPlaces& places) {
    QString f = folder.trimmed();
    if (f.isEmpty()) return QStringLiteral("No directory is selected.");
    std::string why = CleanupRefusal(settings, f.toStdString(), places);
    if (why.empty()) return {};
    return QStringLiteral("\"%1\" cannot be deleted: %2.").arg(f, QString::fromStdString(why));
}

}  // namespace trovex
