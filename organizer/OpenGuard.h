// Which files a double click in the organizer does not hand to the desktop.
// Harvested files come out of foreign programs: a Windows executable, a
// script or a desktop entry among them would be started by its association
// (Wine, an interpreter, the launcher) instead of being shown.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace trovex {

// Why the file may not be opened, or empty when it may. `head` is the
// file's first bytes (a few hundred are enough), `mimeTypes` the file's MIME
// type with all the types it derives from, as the desktop's database names
// them. Refused: program and script extensions, MZ and ELF executables,
// "#!" scripts, desktop entries, and the executable and script MIME types.
QString OpenRefusal(const QString& fileName, const QByteArray& head, const QStringList& mimeTypes);

}  // namespace trovex
