// The image viewer: one picture file in a window of its own, shrunk in
// steps to fit and centred, with a button that deletes the file. The
// newsgroup grabber shows downloaded pictures in it.
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;

namespace trovex {

class TfrmImgShow : public QDialog {
    Q_OBJECT
public:
    // `path`: the picture file to show.
    explicit TfrmImgShow(const QString& path, QWidget* parent = nullptr);
    ~TfrmImgShow() override;

    // Where a picture of `picture` size goes on a display of `display` size:
    // both sides shrink together in steps of 2% (truncated to whole pixels)
    // until the picture fits. `scaled` tells whether it had to shrink; an
    // unscaled picture stays at the top left, a shrunk one is centred.
    static QRect FitRect(QSize picture, QSize display, bool* scaled);

    // "&delete": asks "Are you sure?", then deletes the file (to the trash
    // when the Recycle setting is on, as the scan does) and crosses the
    // picture out; a failed delete is reported instead.
    void DeleteFile();

    QString Path() const { return path_; }
    const QImage& Picture() const { return picture_; }
    // The display as it is drawn now.
    QImage Display() const { return display_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refit();

    QString path_;
    QImage picture_;
    QImage display_;
    QFrame* panel_;
    QLabel* image1_;
};

}  // namespace trovex
