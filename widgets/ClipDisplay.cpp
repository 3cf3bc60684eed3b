/*
 * Paints a clip player's current picture in a widget, or into an image of a given size without
 * showing the widget. paintEvent and both forms of Render go through Draw, so an exported frame is
 * placed as on the screen. The player's FrameChanged signal asks for the repaints.
 */
#include "ClipDisplay.h"

#include <QPainter>

#include "ClipPlayer.h"

namespace trovex {

ClipDisplay::ClipDisplay(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ClipDisplay")); }

void ClipDisplay::SetPlayer(ClipPlayer* player) {
    // Without this the old player's frames would go on repainting the display. The pointer is
    // borrowed, so the player has to outlive its use here.
    if (player_) player_->disconnect(this);
    player_ = player;
    if (player_) connect(player_, &ClipPlayer::FrameChanged, this, qOverload<>(&QWidget::update));
    update();
}

void ClipDisplay::SetFit(Fit fit) {
    fit_ = fit;
    update();
}

QRect ClipDisplay::FrameRect(QSize size) const {
    if (fit_ == Fit::Stretch) return QRect(2, 2, size.width() - 4, size.height());
    QSize frame = player_ ? player_->FrameSize() : QSize();
    return QRect(QPoint(2, 2), frame);
}

void ClipDisplay::Draw(QPainter& painter, QSize size, const QImage& frame) const {
    if (frame.isNull()) return;
    // At its natural size a frame keeps its own size, whoever gave it.
    QRect target = fit_ == Fit::Stretch ? FrameRect(size) : QRect(QPoint(2, 2), frame.size());
    // When stretching, a display 4 or fewer pixels wide leaves no room for a frame.
    if (target.isEmpty()) return;
    painter.drawImage(target, frame);
}

QImage ClipDisplay::Render(QSize size) const { return Render(size, player_ ? player_->Picture() : QImage()); }

QImage ClipDisplay::Render(QSize size, const QImage& frame) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(palette().color(backgroundRole()));
    QPainter painter(&image);
    Draw(painter, size, frame);
    return image;
}

void ClipDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter, size(), player_ ? player_->Picture() : QImage());
}

}  // namespace trovex
