// The help book: HTML pages shipped in the folder "help" beside the program
// (PREFIX/share/trovex/help when installed),
// opened in the user's browser. A topic is an anchor of the book's page.
#pragma once

#include <functional>

#include <QString>

class QUrl;
class QWidget;

namespace trovex {

// The book's first page, or empty when the book is not installed.
QString HelpFilePath();
// Opens the book (at `topic` when given). A missing book is not reported,
// as a missing help file never was; a browser that cannot be started is,
// in a message box over `parent`, with the page to open by hand.
void OpenHelp(const QString& topic = QString(), QWidget* parent = nullptr);

// What opens a page: the desktop's browser by default; true when it could
// be started. The tests put a stand-in here; an empty one brings the
// desktop's back.
using UrlOpener = std::function<bool(const QUrl& url)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace trovex
