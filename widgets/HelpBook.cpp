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
    QString path = QString::fromStdString(ExecutableFolder()) + QStringLiteral("help/index.html");
    return QFileInfo::exists(path) ? path : QString();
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
