#include "HelpBook.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "Prompt.h"
#include "platform/ProgramFolder.h"

namespace trovex {

namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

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

void OpenHelp(const QString& topic, QWidget* parent) {
    QString path = HelpFilePath();
    if (path.isEmpty()) return;
    QUrl url = QUrl::fromLocalFile(path);
    if (!topic.isEmpty()) url.setFragment(topic);
    bool started = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    // Without a browser the desktop only says so on standard error, which a
    // user who pressed F1 never sees.
    if (!started)
        Tell(parent, PromptKind::Warning,
             QStringLiteral("No web browser could be started to show the help.\n\nPlease open this page in a "
                            "browser:\n") +
                 url.toString());
}

}  // namespace trovex
