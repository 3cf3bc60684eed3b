/*
 * Saves a window's normal rectangle and show state to a settings section, and restores the
 * rectangle from it. Both directions share the NormPos text, whose right and bottom edges are
 * exclusive; reading uses that key alone and touches the window only after every check has passed.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include "platform/IniFile.h"

namespace trovex {

void WriteWindowPlacement(IniFile& ini, std::string_view section, const QWidget& window) {
    QRect r = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    // A window that has no valid normal geometry is saved with its current one.
    if (!r.isValid()) r = window.geometry();
    // QRect::right() is left + width - 1, hence the + 1: 800x600 at 100,50 becomes
    // "100,50,900,650".
    QString pos = QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.right() + 1).arg(r.bottom() + 1);
    int showCmd = window.isMinimized() ? 2 : window.isMaximized() ? 3 : 1;
    ini.WriteInteger(section, "Flags", 0);
    ini.WriteInteger(section, "ShowCmd", showCmd);
    ini.WriteString(section, "MinMaxPos", "-1,-1,-1,-1");
    ini.WriteString(section, "NormPos", pos.toStdString());
    ini.WriteInteger(section, "PixelsPerInch", window.logicalDpiY());
}

bool ReadWindowPlacement(const IniFile& ini, std::string_view section, QWidget& window) {
    QStringList parts = QString::fromStdString(ini.ReadString(section, "NormPos", "")).split(',');
    if (parts.size() != 4) return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return false;
    }
    QRect r(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
    // Swapped edges fail here too, since their width or height is negative.
    if (r.width() < window.minimumWidth() || r.height() < window.minimumHeight()) return false;
    // A position from another screen layout must not put the window out of
    // reach.
    bool visible = false;
    // Overlapping one screen's available area by a single pixel is enough.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(r)) visible = true;
    if (!visible) return false;
    window.setGeometry(r);
    return true;
}

}  // namespace trovex
