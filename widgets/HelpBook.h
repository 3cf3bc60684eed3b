// The help book: HTML pages shipped in the folder "help" beside the program
// (PREFIX/share/trovex/help when installed),
// opened in the user's browser. A topic is an anchor of the book's page.
#pragma once

#include <QString>

namespace trovex {

// The book's first page, or empty when the book is not installed.
QString HelpFilePath();
// Opens the book (at `topic` when given). A missing book or browser is not
// reported, as a missing help file never was.
void OpenHelp(const QString& topic = QString());

}  // namespace trovex
