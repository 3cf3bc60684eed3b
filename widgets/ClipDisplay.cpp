#include "ClipDisplay.h"

#include <QPainter>

#include "ClipPlayer.h"

namespace trovex {

ClipDisplay::ClipDisplay(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ClipDisplay")); }

void ClipDisplay::SetPlayer(ClipPlayer* player) {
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

void ClipDisplay::Draw(QPainter& painter, QSize size) const {
    if (!player_ || player_->Picture().isNull()) return;
    QRect target = FrameRect(size);
    if (target.isEmpty()) return;
    painter.drawImage(target, player_->Picture());
}

QImage ClipDisplay::Render(QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(palette().color(backgroundRole()));
    QPainter painter(&image);
    Draw(painter, size);
    return image;
}

void ClipDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Draw(painter, size());
}

}  // namespace trovex
