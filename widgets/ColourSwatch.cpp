/*
 * Paints a stored colour number as a framed patch and reports left clicks; SetColour and SetValue
 * both end in the same field, which paintEvent decodes afresh through Colour.
 */
#include "ColourSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace trovex {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
}

void ColourSwatch::SetValue(std::int32_t value) {
    value_ = value;
    update();
}

QColor ColourSwatch::Colour() const {
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
    // ignored here but stays in value_.
    auto v = static_cast<std::uint32_t>(value_);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void ColourSwatch::SetColour(const QColor& colour) {
    SetValue(static_cast<std::int32_t>(std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 |
                                       std::uint32_t(colour.blue()) << 16));
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QColor fill = Colour();
    // A disabled swatch shows its colour faded, like the label beside it.
    if (!isEnabled())
        fill = QColor::fromRgbF(0.5 * fill.redF() + 0.4, 0.5 * fill.greenF() + 0.4, 0.5 * fill.blueF() + 0.4);
    painter.fillRect(contentsRect(), fill);
    // The painter must end first, because the base class opens its own on this widget to draw the
    // frame.
    painter.end();
    QFrame::paintEvent(event);
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit Clicked();
    QFrame::mousePressEvent(event);
}

}  // namespace trovex
