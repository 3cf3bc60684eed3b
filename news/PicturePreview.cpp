/*
 * Draws one picture in a fixed square box and emits Activated on a left click or double click, as
 * singleClick_ selects. PlaceInBox works out the target rectangle anew at each paint.
 */
#include "PicturePreview.h"

#include <QMouseEvent>
#include <QPainter>

namespace trovex {

PicturePreview::PicturePreview(QWidget* parent) : QWidget(parent) {
    setFixedSize(265, 265);
    setCursor(Qt::PointingHandCursor);
}

QRect PicturePreview::PlaceInBox(QSize picture, QSize box, bool* scaled) {
    double w = picture.width(), h = picture.height();
    // For 530 x 265 in a box of 265 x 265, 14 rounds give about 258.5 x 129.2; left is 3, top is
    // 67, and the rectangle runs from (3, 67) to (261, 197).
    while (box.height() < h || box.width() < w) {
        w *= 0.95;
        h *= 0.95;
    }
    // The exact comparison holds because w is untouched when the loop never ran.
    if (w == picture.width()) {
        if (scaled) *scaled = false;
        return QRect(QPoint(0, 0), picture);
    }
    if (scaled) *scaled = true;
    int left = static_cast<int>((box.width() - w) / 2);
    int top = static_cast<int>((box.height() - h) / 2);
    return QRect(QPoint(left, top), QPoint(box.width() - left - 1, box.height() - top - 1));
}

void PicturePreview::ShowPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void PicturePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (picture_.isNull()) return;
    bool scaled = false;
    QRect target = PlaceInBox(picture_.size(), size(), &scaled);
    if (scaled) {
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    p.drawImage(target, picture_);
}

void PicturePreview::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the box cancels the click.
    if (singleClick_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Activated();
}

void PicturePreview::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!singleClick_ && event->button() == Qt::LeftButton) emit Activated();
}

}  // namespace trovex
