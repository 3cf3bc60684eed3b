// What the organizer tests share: one QApplication for the run, and per test
// a world of its own: a temporary HOME and XDG_DATA_HOME (so the trash is a
// folder of the test), a program folder (TROVEX_HOME) whose settings name
// category folders inside it, and a user stand-in that answers the message
// boxes and remembers what they said (PromptRecorder).
#pragma once

#include <string>

#include <QImage>
#include <QString>

#include "tests/support/PromptRecorder.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace trovex::test {

class OrganizerFixture : public PromptRecorder {
public:
    // `extraConfig` lines go into [Config], `organizer` lines into
    // [Organizer].
    explicit OrganizerFixture(const std::string& extraConfig = "", const std::string& organizer = "");
    ~OrganizerFixture();

    TempDir dir;
    ScopedEnv home{"HOME", dir / "home"};
    ScopedEnv data{"XDG_DATA_HOME", dir / "home/.local/share"};
    ScopedEnv program{"TROVEX_HOME", dir / "prog/"};
    std::string ini;

    // The output folder of a settings key ("BmpDir" ...), as loaded.
    QString Category(const char* key) const;
    // The home trash of the test.
    QString TrashFiles() const;
    QString TrashInfo() const;
};

// A picture file written by Qt's own writer ("BMP", "PNG", "JPEG").
QString WritePicture(const QString& path, int width, int height, const char* format = "BMP");
// A cursor file holding one 32-bit image for each of the sides given.
QString WriteCursor(const QString& path, std::initializer_list<int> sides);
QString WriteText(const QString& path, const QByteArray& bytes);
QByteArray ReadAll(const QString& path);
// Names in a folder, sorted.
QStringList NamesIn(const QString& folder);

}  // namespace trovex::test

// Readable QStrings in the messages of failed expectations.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
