// One preview box of the grabber's "Images" tab: shows a picture, scaled
// down in steps of 5% until it fits, and reports clicks.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace trovex {

class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Where a picture of `picture` size is drawn in a box of `box` size:
    // unscaled from the top left corner when it fits; otherwise its width
    // and height shrink together by 5% until both fit, and it is drawn
    // centred into the rectangle from (left, top) to (width - left,
    // height - top). `scaled` tells which.
    static QRect PlaceInBox(QSize picture, QSize box, bool* scaled = nullptr);

    void ShowPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }
    // Single clicks or double clicks open the picture.
    void SetSingleClick(bool single) { singleClick_ = single; }

signals:
    void Activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool singleClick_ = true;
};

}  // namespace trovex
