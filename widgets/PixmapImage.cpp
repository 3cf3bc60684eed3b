/*
 * Wraps the picture's pixels without copying, then returns a deep copy that can outlive the
 * picture.
 */
#include "PixmapImage.h"

namespace trovex {

QImage ImageOfPixmap(const Pixmap& picture) {
    if (picture.IsNull()) return {};
    QImage view(reinterpret_cast<const uchar*>(picture.Pixels.data()), picture.Width, picture.Height,
                picture.Width * 4, QImage::Format_ARGB32);
    return view.copy();
}

}  // namespace trovex
