#include "HelpBook.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/ProgramFolder.h"

namespace trovex {

QString HelpFilePath() {
    // Beside the program in a build tree or a portable copy; in
    // PREFIX/share/trovex when installed.
    for (const std::string& folder : {ExecutableFolder(), InstalledDataFolder()}) {
        if (folder.empty()) continue;
        QString path = QString::fromStdString(folder) + QStringLiteral("help/index.html");
        if (QFileInfo::exists(path)) return path;
    }
    return QString();
}

void OpenHelp(const QString& topic) {
    QString path = HelpFilePath();
    if (path.isEmpty()) return;
    QUrl url = QUrl::fromLocalFile(path);
    if (!topic.isEmpty()) url.setFragment(topic);
    QDesktopServices::openUrl(url);
}

}  // namespace trovex
