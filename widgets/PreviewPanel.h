// The grab window's preview: a picture, a text, or nothing. Clips and sounds
// are listed as media but not played yet: the program has no media layer.
#pragma once

#include <QFrame>
#include <QImage>

#include "PreviewKind.h"
#include "platform/Pixmap.h"

class QLabel;
class QScrollArea;

namespace trovex {

QImage ImageOfPixmap(const Pixmap& picture);
// A picture file read by Qt's readers, or by Trovex's own decoders for the
// bitmaps Qt refuses; `format` forces a reader. Null when it cannot be read
// (or is too large to glance at).
QImage LoadPicture(const QString& path, const char* format = nullptr);

class PreviewPanel : public QFrame {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget* parent = nullptr);

    // Hides the text and the picture.
    void ClearPreview();
    // Shows the file a log line named, by its extension. False when there
    // was nothing to show (the panel is then empty).
    bool ShowFile(const QString& path);
    void ShowPicture(const QImage& image);

    // What the panel shows now.
    PreviewKind Shown() const { return shown_; }
    bool PictureVisible() const;
    bool TextVisible() const;
    QString Text() const;
    QImage Picture() const { return picture_; }

private:
    QLabel* img1_;
    QLabel* lblInfo_;
    QScrollArea* textArea_;
    QImage picture_;
    PreviewKind shown_ = PreviewKind::None;
};

}  // namespace trovex
