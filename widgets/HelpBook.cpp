#include "HelpBook.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/ProgramFolder.h"

namespace trovex {

QString HelpFilePath() {
    QString path = QString::fromStdString(ExecutableFolder()) + QStringLiteral("help/index.html");
    return QFileInfo::exists(path) ? path : QString();
}

void OpenHelp(const QString& topic) {
    QString path = HelpFilePath();
    if (path.isEmpty()) return;
    QUrl url = QUrl::fromLocalFile(path);
    if (!topic.isEmpty()) url.setFragment(topic);
    QDesktopServices::openUrl(url);
}

}  // namespace trovex
