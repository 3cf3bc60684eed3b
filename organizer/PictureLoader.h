// Pictures for the organizer's preview and thumbnails, read with bounds: the
// file's own header tells the size before anything is decoded, and a picture
// beyond the decoders' pixel limit is refused instead of filling the memory.
// Safe to call from any thread (it makes QImages, never pixmaps).
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "widgets/PreviewKind.h"

namespace trovex {

struct LoadedPicture {
    QImage Image;      // null when the file could not be shown
    QSize FullSize;    // the picture's own size (before any scaling)
    QString Error;     // why Image is null
};

// Loads the picture a file of `kind` shows: pictures as they are, cursors
// and icons as their image nearest to `iconSide` pixels (icon files hold
// several sizes), dialog files as their snapshot picture beside them. With
// a valid `fit`, a larger picture comes scaled down into it (JPEG decodes
// at the reduced scale directly). Files Qt's readers refuse go to the
// program's own decoders (RLE and bit-field bitmaps of old executables).
LoadedPicture LoadPicture(const QString& path, PreviewKind kind, int iconSide, QSize fit = QSize());

}  // namespace trovex
