/*
 * Builds the private world of an organizer test and the sample files put into it. The constructor
 * writes an INI file into a temporary program folder, resets the global settings and loads them
 * from that file, and only then adds the organizer's own lines. The destructor resets the settings
 * again, because they outlive the fixture. The free functions write pictures, cursors and plain
 * files, creating the folders they need, and read files and folder listings back for comparison.
 */
#include "OrganizerFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/ByteWriter.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "settings/OutputKind.h"
#include "settings/SettingsFile.h"
#include "platform/Text.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/QtEnvironment.h"

namespace trovex::test {

namespace {
// Registered while the statics are initialised, before main runs the tests. GoogleTest owns the
// object; the pointer exists only to have the call made.
[[maybe_unused]] ::testing::Environment* const gQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment("organizer_tests"));
}  // namespace

// The members of the class are built before this body, `dir` first and then the environment
// variables that point into it. So LoadSettings already finds the test's program folder.
OrganizerFixture::OrganizerFixture(const std::string& extraConfig, const std::string& organizer) {
    QDir().mkpath(QString::fromStdString(dir / "home"));
    QDir().mkpath(QString::fromStdString(dir / "prog"));
    std::string prog = dir / "prog/";
    std::string text = "[Config]\n";
    // Gives each output kind a folder below prog/out, so nothing a test deletes or moves lies
    // outside the temporary folder.
    for (const OutputKindInfo& kind : OutputKinds())
        text += std::string(kind.FolderKey) + "=" + prog + "out/" + kind.Name + "\n";
    text += extraConfig;
    ini = dir.Write("prog/Trovex.INI", text);
    Settings() = AppSettings();
    LoadSettings();
    // After loading: a first start erases the layout sections.
    IniFile file(ini);
    // Splits at the first "=", so a value may hold further ones.
    for (const QString& line : QString::fromStdString(organizer).split('\n', Qt::SkipEmptyParts)) {
        qsizetype eq = line.indexOf('=');
        file.WriteString("Organizer", line.left(eq).toStdString(), line.mid(eq + 1).toStdString());
    }
}

OrganizerFixture::~OrganizerFixture() { Settings() = AppSettings(); }

// The folder is read through the pointer to member in the kind's table entry. An unknown key fails
// the test but still returns, with an empty string.
QString OrganizerFixture::Category(const char* key) const {
    for (const OutputKindInfo& kind : OutputKinds())
        if (EqualsNoCase(kind.FolderKey, key)) return QString::fromStdString(Settings().*kind.Folder);
    ADD_FAILURE() << "no folder key " << key;
    return {};
}

QString OrganizerFixture::TrashFiles() const { return QString::fromStdString(dir / "home/.local/share/Trash/files"); }
QString OrganizerFixture::TrashInfo() const { return QString::fromStdString(dir / "home/.local/share/Trash/info"); }

QString WritePicture(const QString& path, int width, int height, const char* format) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

QString WriteCursor(const QString& path, std::initializer_list<int> sides) {
    // ICONDIR with type 2, one 16-byte entry per image (hot spot in the
    // planes and bit-count fields), then each image as a DIB whose height
    // counts the AND mask too.
    std::vector<std::vector<std::uint8_t>> images;
    for (int side : sides) {
        DibParts parts;
        parts.width = side;
        // The height counts the colour rows and the mask rows, hence twice the side.
        parts.height = side * 2;
        parts.bitsPerPixel = 32;
        parts.bits.assign(static_cast<std::size_t>(side) * side * 4, 0x80);
        // The mask has one bit per pixel and rows padded to four bytes: side 16 needs 4 bytes a
        // row, 64 in all, and side 48 needs 8 a row, 384 in all.
        parts.bits.resize(parts.bits.size() + static_cast<std::size_t>((side + 31) / 32 * 4) * side, 0);
        images.push_back(MakeDib(parts));
    }
    ByteWriter w;
    w.U16(0);
    w.U16(2);
    w.U16(static_cast<std::uint16_t>(images.size()));
    // The first image follows the 6-byte header and all the entries: three images start at 6 + 48
    // = 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    auto side = sides.begin();
    for (const auto& image : images) {
        // The side is stored in one byte, where 256 does not fit and is written as 0.
        w.U8(static_cast<std::uint8_t>(*side == 256 ? 0 : *side));
        w.U8(static_cast<std::uint8_t>(*side == 256 ? 0 : *side));
        w.U8(0);
        w.U8(0);
        w.U16(1);
        w.U16(1);
        w.U32(static_cast<std::uint32_t>(image.size()));
        w.U32(offset);
        offset += static_cast<std::uint32_t>(image.size());
        ++side;
    }
    for (const auto& image : images) w.Bytes(ByteView(image.data(), image.size()));
    QByteArray bytes(reinterpret_cast<const char*>(w.Buffer().data()), static_cast<qsizetype>(w.Buffer().size()));
    return WriteText(path, bytes);
}

QString WriteText(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden names are included, so a leftover beginning with a dot cannot go unnoticed.
QStringList NamesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.sort();
    return names;
}

}  // namespace trovex::test
