// What a re-created dialog takes from the file it comes from: the icons and
// bitmaps of its static controls and the bar of its menu, found by name or
// number as the system's resource functions find them. A resource that is
// missing or damaged gives nothing.
#pragma once

#include <string>
#include <vector>

#include <QImage>

namespace trovex {

class tExeImage;
struct DialogName;

class DialogResources {
public:
    // `image` may be null: a dialog without a file has no resources.
    explicit DialogResources(tExeImage* image) : image_(image) {}

    // The icon group's image that suits `size` best (the nearest size, then
    // the most colours), scaled to `size` when it has another; with
    // `realSize` the first image at its own size.
    QImage Icon(const DialogName& name, int size, bool realSize);
    QImage Bitmap(const DialogName& name);
    // The texts of the menu's top-level items; false when the file has no
    // such menu or it cannot be read.
    bool MenuBar(const DialogName& name, std::vector<std::string>& items);

private:
    tExeImage* image_;
};

// A decoded picture as a Qt image (32 bits with alpha).
struct Pixmap;
QImage ToQImage(const Pixmap& picture);
Pixmap ToPixmap(const QImage& image);

}  // namespace trovex
