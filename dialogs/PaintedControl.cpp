/*
 * Draws the parts of a dialog that have no widget of their own, choosing the drawing from the kind
 * fixed at construction. The setters store text, image and flags without asking for a repaint, so
 * they belong before the control is first shown or drawn, or need an update() after them. Each
 * paint event then reads that stored state and draws from scratch, through the shared helpers for
 * text, arrow buttons and the size grip. Colours and edges come from DialogLook, and the grey look
 * of disabled controls is decided at paint time.
 */
#include "PaintedControl.h"

#include <algorithm>

#include <QPainter>
#include <QPolygon>

#include "DialogLook.h"

namespace trovex {

PaintedControl::PaintedControl(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    // Statics take the dialog's background; the common controls paint all
    // of their rectangle.
    bool opaque = kind == Kind::UpDown || kind == Kind::IpAddress || kind == Kind::StatusBar ||
                  kind == Kind::Toolbar || kind == Kind::Header;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Qt fills these kinds with the palette's background before paintEvent runs, so their drawing
    // code adds only edges, text and arrows. For the other kinds nothing is filled, and the parent
    // shows through wherever they draw nothing.
    setAutoFillBackground(opaque);
}

void PaintedControl::SetText(const QString& text, int flags, bool mnemonics) {
    text_ = text;
    // A line break stored as "\r\n" becomes a single "\n", so no stray carriage return reaches
    // drawText.
    text_.remove(QChar('\r'));
    // Without the mnemonic flag Qt draws an ampersand as an ordinary character, which is what a
    // static that takes no prefixes needs.
    flags_ = flags | Qt::TextExpandTabs | (mnemonics ? Qt::TextShowMnemonic : 0);
}

void PaintedControl::SetImage(const QImage& image, Placement placement) {
    image_ = image;
    placement_ = placement;
}

void PaintedControl::PaintText(QPainter& p, const QRect& r, const QString& text, int flags) {
    p.setFont(font());
    if (isEnabled()) {
        p.setPen(DialogLook::WindowText);
        p.drawText(r, flags, text);
    } else {
        // Disabled text is embossed: a white copy one pixel down and right
        // under the grey one.
        p.setPen(DialogLook::Light);
        // The light copy has to go first: drawn second, it would cover parts of the grey text.
        p.drawText(r.translated(1, 1), flags, text);
        p.setPen(DialogLook::GrayText);
        p.drawText(r, flags, text);
    }
}

// For a horizontal button `up` means pointing right, the direction of increase, and false means
// left.
void PaintedControl::PaintArrowButton(QPainter& p, const QRect& r, bool up, bool horizontal) {
    p.fillRect(r, DialogLook::Face);
    DialogLook::DrawRaisedEdge(p, r);
    // A small solid triangle in the middle.
    QPoint c = r.center();
    // A quarter of the shorter side, but at least 1 so that a tiny button still gets a mark: a 16
    // by 10 button gives s = 2.
    int s = std::max(1, std::min(r.width(), r.height()) / 4);
    QPolygon arrow;
    if (!horizontal) {
        int dy = up ? -1 : 1;
        // Base and tip lie s rows apart around the centre. With s = 2 and an up arrow the base is
        // one row below the centre, 2 pixels to each side of it, and the tip one row above.
        arrow << QPoint(c.x() - s, c.y() - dy * s / 2) << QPoint(c.x() + s, c.y() - dy * s / 2)
              << QPoint(c.x(), c.y() + dy * (s - s / 2));
    } else {
        int dx = up ? 1 : -1;
        arrow << QPoint(c.x() - dx * s / 2, c.y() - s) << QPoint(c.x() - dx * s / 2, c.y() + s)
              << QPoint(c.x() + dx * (s - s / 2), c.y());
    }
    p.setPen(isEnabled() ? DialogLook::WindowText : DialogLook::GrayText);
    p.setBrush(isEnabled() ? DialogLook::WindowText : DialogLook::GrayText);
    p.drawPolygon(arrow);
    // Clears the brush so that shapes drawn later with the same painter, such as the second
    // arrow's edge, are not filled with the arrow's colour.
    p.setBrush(Qt::NoBrush);
}

void PaintedControl::PaintGrip(QPainter& p, const QRect& r) {
    // Three diagonal pairs of light and shadow lines in the corner.
    int size = std::min({r.width(), r.height(), 12});
    QPoint br = r.bottomRight();
    for (int i = 0; i < 3; ++i) {
        // Each step starts 4 pixels nearer the corner. At the full size of 12 the light lines
        // begin 11, 7 and 3 pixels left of it, each followed by two shadow lines.
        int off = 4 * i;
        p.setPen(DialogLook::Light);
        p.drawLine(br.x() - size + off + 1, br.y(), br.x(), br.y() - size + off + 1);
        p.setPen(DialogLook::Shadow);
        p.drawLine(br.x() - size + off + 2, br.y(), br.x(), br.y() - size + off + 2);
        p.drawLine(br.x() - size + off + 3, br.y(), br.x(), br.y() - size + off + 3);
    }
}

void PaintedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    switch (kind_) {
        case Kind::Text:
            // The text is laid out, and so vertically aligned, in the upper textHeight_ rows only.
            // TextDontClip lets underlines reach the rows below: with a height of 13 in a 16-pixel
            // widget, 3 rows are left for them.
            if (textHeight_ > 0 && textHeight_ < r.height())
                PaintText(p, QRect(0, 0, r.width(), textHeight_), text_, flags_ | Qt::TextDontClip);
            else
                PaintText(p, r, text_, flags_);
            break;
        case Kind::Picture:
            if (image_.isNull()) break;
            if (placement_ == Placement::Stretched) {
                p.drawImage(r, image_);
            } else if (placement_ == Placement::Centred) {
                // An image larger than the control gets a negative offset and loses about the same
                // on both sides: 32 pixels in a width of 20 start at -6.
                p.drawImage(QPoint((r.width() - image_.width()) / 2, (r.height() - image_.height()) / 2), image_);
            } else {
                p.drawImage(QPoint(0, 0), image_);
            }
            break;
        case Kind::FillRect:
            p.fillRect(r, colour_);
            break;
        case Kind::FrameRect:
            DialogLook::DrawOutline(p, r, colour_);
            break;
        case Kind::EtchedHorz:
            p.fillRect(QRect(0, 0, r.width(), 1), DialogLook::Shadow);
            p.fillRect(QRect(0, 1, r.width(), 1), DialogLook::Light);
            break;
        case Kind::EtchedVert:
            p.fillRect(QRect(0, 0, 1, r.height()), DialogLook::Shadow);
            p.fillRect(QRect(1, 0, 1, r.height()), DialogLook::Light);
            break;
        case Kind::EtchedFrame:
            DialogLook::DrawEtchedRect(p, r);
            break;
        case Kind::Empty:
            break;
        case Kind::EmptyFrame:
            DialogLook::DrawOutline(p, r, DialogLook::Shadow);
            break;
        case Kind::UpDown:
            if (horizontal_) {
                // The second button takes the odd pixel, so no gap is left: a width of 17 splits
                // into 8 and 9.
                int half = r.width() / 2;
                PaintArrowButton(p, QRect(0, 0, half, r.height()), false, true);
                PaintArrowButton(p, QRect(half, 0, r.width() - half, r.height()), true, true);
            } else {
                int half = r.height() / 2;
                PaintArrowButton(p, QRect(0, 0, r.width(), half), true, false);
                PaintArrowButton(p, QRect(0, half, r.width(), r.height() - half), false, false);
            }
            break;
        case Kind::IpAddress: {
            p.fillRect(r, isEnabled() ? DialogLook::Window : DialogLook::Face);
            // Each dot is centred on a boundary between fields. At a width of 100 the field is 25,
            // and the first dot's box starts at 13 and is 25 wide, putting the dot at about 25.
            int field = r.width() / 4;
            for (int i = 1; i < 4; ++i)
                PaintText(p, QRect(field * i - field / 2, 0, field, r.height()), QStringLiteral("."),
                          Qt::AlignCenter | Qt::TextSingleLine);
            break;
        }
        case Kind::TabPane: {
            // The pane keeps at least 4 rows for its edge when the control is that tall: a tab row
            // of 24 in a height of 20 is cut to 16.
            QRect pane = r.adjusted(0, std::min(tabRow_, std::max(0, r.height() - 4)), 0, 0);
            DialogLook::DrawRaisedEdge(p, pane);
            break;
        }
        case Kind::StatusBar: {
            QRect part = r.adjusted(2, 2, -2, 0);
            // The grip gets a square as wide as the bar is high. In a bar of 200 by 20 the part's
            // right edge moves from 197 to 177.
            if (grip_) part.setRight(part.right() - r.height());
            DialogLook::DrawStaticEdge(p, part);
            PaintText(p, part.adjusted(3, 1, -2, -1), text_, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine);
            if (grip_) PaintGrip(p, r);
            break;
        }
        case Kind::Toolbar:
            if (divider_) {
                p.fillRect(QRect(0, 0, r.width(), 1), DialogLook::Shadow);
                p.fillRect(QRect(0, 1, r.width(), 1), DialogLook::Light);
            }
            break;
        case Kind::Header:
            DialogLook::DrawRaisedEdge(p, r);
            break;
        case Kind::SizeGrip:
            PaintGrip(p, r);
            break;
    }
}

}  // namespace trovex
