// Trovex's pictures, drawn in code so that they scale and need no files:
// the window icon, the toolbar and menu glyphs, the splash picture, the
// background tile of the window area and the toolbar's wallpaper. One
// palette (deep teal, amber, cream) holds them together.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

namespace trovex {

// The palette every picture drawn in code shares.
namespace palette {
inline const QColor kTeal(0x1b, 0x5e, 0x74);
inline const QColor kTealLight(0x3f, 0x9c, 0xb5);
inline const QColor kAmber(0xf2, 0xa5, 0x41);
inline const QColor kCream(0xfb, 0xf4, 0xe4);
inline const QColor kInk(0x22, 0x2b, 0x33);
inline const QColor kRed(0xc8, 0x3a, 0x2c);
}  // namespace palette

enum class Glyph {
    ScanAll, ScanDir, ScanFile, ResBrow, ScanNG, Stop, Organizer,
    ResConfig, WebConfig, Help, Updates, MailingList, About, Quit, Recent,
};

QIcon AppIcon();
QImage AppIconImage(int size);
QIcon GlyphIcon(Glyph glyph);
QImage GlyphImage(Glyph glyph, int size);
// 466 x 126: the picture on the splash screen.
QImage SplashPicture();
// 74 x 74: tiled behind the windows of the main window.
QImage BackgroundTile();
// The toolbar's wallpaper.
QImage ToolbarWallpaper(int width, int height);
// The program's name, lettered, for the about box.
QImage NameImage(int width, int height);

}  // namespace trovex
