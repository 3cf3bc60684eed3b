// Trovex's pictures, drawn in code so that they scale and need no files:
// the window icon, the toolbar and menu glyphs, the splash picture, the
// background tile of the window area and the toolbar's wallpaper. One
// palette (deep teal, amber, cream) holds them together.
#pragma once

#include <QIcon>
#include <QImage>

namespace trovex {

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
