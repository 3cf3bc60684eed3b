/*
 * Decides by three tests in turn whether opening a file could run it: the extension, then the
 * first bytes, then the MIME types. The first test that finds something supplies the reason, and
 * the later ones are skipped. It reads no file itself; the caller passes in the bytes and types.
 */
#include "OpenGuard.h"

#include <QFileInfo>

namespace trovex {

namespace {

// Extensions that an association turns into running code on a Linux desktop
// (Wine's program loaders and registry import, interpreters, installers).
const char* const kRunnableExtensions[] = {
    "exe", "com",  "bat",  "cmd", "pif", "scr", "msi", "cpl", "lnk", "vbs",  "vbe",     "js",  "jse",
    "wsf", "wsh",  "hta",  "ps1", "reg", "jar", "sh",  "bash", "csh", "ksh", "zsh",     "py",  "pyw",
    "pl",  "rb",   "php",  "desktop", "appimage", "run", "deb", "rpm", "flatpakref",
};

const char* const kRunnableMimeTypes[] = {
    "application/x-executable",        "application/x-sharedlib",     "application/x-pie-executable",
    "application/x-ms-dos-executable", "application/x-msdownload",    "application/x-msi",
    "application/x-desktop",           "application/x-shellscript",   "application/x-executable-script",
    "application/java-archive",        "text/x-python",               "text/x-python3",
    "application/x-perl",              "application/x-ruby",          "application/x-php",
    "application/x-ms-shortcut",       "application/x-appimage",      "text/x-msdos-batch",
};

}  // namespace

QString OpenRefusal(const QString& fileName, const QByteArray& head, const QStringList& mimeTypes) {
    QString name = QFileInfo(fileName).fileName();
    QString why;
    // The table is in lower case, so "SETUP.EXE" is compared as "exe".
    QString ext = QFileInfo(name).suffix().toLower();
    for (const char* e : kRunnableExtensions)
        if (ext == QLatin1String(e)) why = QStringLiteral("its extension \".%1\" marks a program or a script").arg(ext);
    if (why.isEmpty()) {
        // The ELF mark is split into two literals because the hex escape would otherwise swallow
        // the E. The desktop entry header is searched for anywhere in the head, as comments may
        // stand before it.
        if (head.startsWith("MZ"))
            why = QStringLiteral("it is a Windows or DOS program");
        else if (head.startsWith("\x7f" "ELF"))
            why = QStringLiteral("it is a Linux program");
        else if (head.startsWith("#!"))
            why = QStringLiteral("it is a script");
        else if (head.contains("[Desktop Entry]"))
            why = QStringLiteral("it is a desktop entry");
    }
    if (why.isEmpty()) {
        for (const char* m : kRunnableMimeTypes)
            if (mimeTypes.contains(QLatin1String(m))) why = QStringLiteral("its type %1 is a program or a script").arg(m);
    }
    if (why.isEmpty()) return {};
    // One arg call fills both places, so a "%2" in a file name stays plain text.
    return QStringLiteral("\"%1\" was not opened: %2, and opening it could start it.").arg(name, why);
}

}  // namespace trovex
