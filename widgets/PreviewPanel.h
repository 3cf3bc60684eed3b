// The grab window's preview: a picture, a text, a playing clip or sound, or
// nothing.
#pragma once

#include <QFrame>
#include <QImage>

#include "PixmapImage.h"
#include "PreviewKind.h"

class QLabel;
class QScrollArea;

namespace trovex {

class ClipDisplay;
class ClipPlayer;
class MediaPlayerBar;

// A picture file read by Qt's readers, or by Trovex's own decoders for the
// bitmaps Qt refuses; `format` forces a reader. Null when it cannot be read
// (or is too large to glance at).
QImage LoadPicture(const QString& path, const char* format = nullptr);

class PreviewPanel : public QFrame {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget* parent = nullptr);

    // Hides the text and the picture, and closes a playing clip.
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
    ClipPlayer& Player() const { return *player_; }
    ClipDisplay& Display() const { return *display_; }
    MediaPlayerBar& PlayerBar() const { return *mplayer_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool ShowMedia(const QString& path);
    void PlaceMedia();
    QLabel* img1_;
    QLabel* lblInfo_;
    QScrollArea* textArea_;
    ClipPlayer* player_;
    ClipDisplay* display_;
    MediaPlayerBar* mplayer_;
    QImage picture_;
    PreviewKind shown_ = PreviewKind::None;
};

}  // namespace trovex
