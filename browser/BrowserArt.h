// The resource browser's pictures, drawn in code in the program's palette:
// the eight pictures of the tree and the list (16 and 32 pixels) and the
// glyphs of its toolbar.
#pragma once

#include <QIcon>
#include <QImage>

namespace trovex {

// The pictures by their index in the tree and the list: 0 page with a mouse
// pointer, 1 page with a window, 2 page with text lines, 3 page with a small
// icon, 4 page with coloured bars, 5 page with a picture, 6 closed folder,
// 7 open folder.
inline constexpr int kItemPictures = 8;
QImage ItemPicture(int index, int size);
// The picture at 16 and 32 pixels.
QIcon ItemIcon(int index);

enum class BrowserGlyph {
    LargeIcons, SmallIcons, ListStyle, Details, FindImages, SelectAll, Copy, Save, Jpg, Native, Home,
    Play, Pause, StopPlay,
};
QIcon BrowserIcon(BrowserGlyph glyph);

}  // namespace trovex
