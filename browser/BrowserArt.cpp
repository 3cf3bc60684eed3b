/*
 * Paints small pictures with QPainter in a square of 16 units and hands them out as images or
 * icons. ItemPicture and BrowserIcon take a transparent image from Canvas, scale the painter by
 * the pixel size over 16 and let DrawItem or DrawGlyph paint, so one set of coordinates serves
 * both sizes. Nothing is cached: each call draws anew. Pen and brush stay set on the painter from
 * one shape to the next, so a step either sets its own or relies on the one before, and later
 * shapes cover earlier ones.
 */
#include "BrowserArt.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/Art.h"

namespace trovex {

namespace {

using namespace palette;
// The green of hills and the play button.
const QColor kGreen(0x4c, 0x9a, 0x52);

QImage Canvas(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the parts no shape covers would
    // show garbage.
    image.fill(Qt::transparent);
    return image;
}

// A sheet of paper with a folded corner, in a 16-unit square.
void Page(QPainter& p) {
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    // The slanted edge cuts the corner off; the triangle drawn last lies against it as the fold.
    sheet.lineTo(13.5, 3.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(kCream.darker(110));
    p.drawPolygon(QPolygonF({QPointF(10.5, 0.5), QPointF(10.5, 3.5), QPointF(13.5, 3.5)}));
}

// The back and its tab come first in a darker amber, then the lighter front covers most of them.
// The open front is a slanted shape that starts lower, at 6.5 instead of 5, so that more of the
// back shows.
void Folder(QPainter& p, bool open) {
    p.setPen(QPen(kAmber.darker(170), 0.8));
    p.setBrush(kAmber.darker(115));
    p.drawRect(QRectF(1, 3, 14, 11));
    p.drawRect(QRectF(1, 2, 6, 2));
    p.setBrush(kAmber.lighter(120));
    if (open)
        p.drawPolygon(QPolygonF({QPointF(3.5, 6.5), QPointF(15.5, 6.5), QPointF(13, 14), QPointF(1, 14)}));
    else
        p.drawRect(QRectF(1, 5, 14, 9));
}

void DrawItem(QPainter& p, int index) {
    // Folders leave before Page is called, as they have no sheet behind them. An index outside 0
    // to 7 ends as a blank sheet, through the empty default below.
    if (index == 6 || index == 7) {
        Folder(p, index == 7);
        return;
    }
    Page(p);
    switch (index) {
    case 0: {  // a mouse pointer
        p.setPen(QPen(kInk, 0.7));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(5, 4), QPointF(5, 13), QPointF(7.2, 10.8), QPointF(9, 14),
                                 QPointF(10.3, 13.3), QPointF(8.6, 10), QPointF(11.5, 10)}));
        break;
    }
    case 1:  // a window
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 5, 8, 7));
        p.fillRect(QRectF(4.3, 5.3, 7.4, 1.8), kTeal);
        break;
    case 2:  // text lines
        p.setPen(QPen(kInk, 0.8));
        // Lines at y 5, 7, 9, 11 and 13; the last stops at x 9 like the end of a paragraph.
        for (int y = 5; y <= 13; y += 2) p.drawLine(QPointF(4.5, y), QPointF(y == 13 ? 9 : 11.5, y));
        break;
    case 3:  // a small icon
        p.setPen(QPen(kTeal.darker(130), 0.6));
        p.setBrush(kTealLight);
        p.drawRoundedRect(QRectF(4.5, 6, 7, 7), 1.5, 1.5);
        p.setBrush(kAmber);
        p.drawEllipse(QRectF(6.5, 8, 3, 3));
        break;
    case 4: {  // coloured bars
        const QColor bars[] = {kRed, kAmber, kGreen, kTealLight};
        // All four bars stand on y 13 and grow by 2 units each: bar 0 is 4 high and starts at y 9,
        // bar 3 is 10 high and starts at y 3.
        for (int i = 0; i < 4; ++i) p.fillRect(QRectF(4.5 + 1.9 * i, 13 - 2 * (i + 2), 1.5, 2 * (i + 2)), bars[i]);
        break;
    }
    case 5: {  // a picture: sky, sun, hill
        QRectF frame(4, 5, 8, 8);
        p.fillRect(frame, kTealLight.lighter(140));
        // Sun and hill have no outline. The frame is stroked last, without a brush, so that its
        // line lies over the edges of the sky and the hill and does not paint them over.
        p.setPen(Qt::NoPen);
        p.setBrush(kAmber);
        p.drawEllipse(QRectF(8.8, 6, 2.2, 2.2));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(4, 13), QPointF(7, 9), QPointF(10, 13)}));
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
        break;
    }
    default: break;
    }
}

void DrawGlyph(QPainter& p, BrowserGlyph g) {
    // The pen for every glyph that does not choose another. The brush is left at the painter's
    // default, which fills nothing, so each case that wants filled shapes sets one.
    p.setPen(QPen(kInk, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (g) {
    case BrowserGlyph::LargeIcons:
        p.setBrush(kTealLight);
        for (int x : {2, 10})
            for (int y : {2, 10}) p.drawRect(QRectF(x, y, 5, 5));
        break;
    case BrowserGlyph::SmallIcons:
        p.setBrush(kTealLight);
        // Two columns of three entries, each a square with a short line beside it; ListStyle uses
        // the same rows with one column and a longer line.
        for (int x : {1, 9})
            for (int y : {2, 7, 12}) {
                p.drawRect(QRectF(x, y, 2.5, 2.5));
                p.drawLine(QPointF(x + 4, y + 1.2), QPointF(x + 6.5, y + 1.2));
            }
        break;
    case BrowserGlyph::ListStyle:
        p.setBrush(kTealLight);
        for (int y : {2, 7, 12}) {
            p.drawRect(QRectF(2, y, 2.5, 2.5));
            p.drawLine(QPointF(6, y + 1.2), QPointF(14, y + 1.2));
        }
        break;
    case BrowserGlyph::Details:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        // fillRect ignores the pen, so the header band has no outline. The column line below
        // starts at y 5.5, where the band ends.
        p.fillRect(QRectF(2, 3, 12, 2.5), kTeal);
        for (qreal y : {7.0, 9.5, 12.0}) p.drawLine(QPointF(3, y), QPointF(13, y));
        p.drawLine(QPointF(7, 5.5), QPointF(7, 13.5));
        break;
    case BrowserGlyph::FindImages:
        p.setBrush(kTealLight.lighter(150));
        p.drawRect(QRectF(1.5, 1.5, 9, 8));
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(2, 9), QPointF(5, 5), QPointF(8, 9)}));
        // The lens is partly see-through, so the picture under it stays visible.
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(10, 10), 3.2, 3.2);
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        // The handle begins at the rim: (12.3, 12.3) is about 3.25 units from the lens centre,
        // whose radius is 3.2.
        p.drawLine(QPointF(12.3, 12.3), QPointF(15, 15));
        break;
    case BrowserGlyph::SelectAll:
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kTeal, 1.4));
        for (int y : {5, 8, 11}) p.drawLine(QPointF(4, y), QPointF(12, y));
        break;
    case BrowserGlyph::Copy:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.setBrush(kCream);
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        break;
    case BrowserGlyph::Save:
        p.setBrush(kTeal);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.fillRect(QRectF(4, 2, 8, 5), Qt::white);
        p.fillRect(QRectF(4.5, 10, 7, 4), kCream);
        break;
    case BrowserGlyph::Jpg:
    case BrowserGlyph::Native: {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // The pixel size counts in the scaled units of the painter, so the letters grow with the
        // picture: 6 becomes 12 pixels in the 32-pixel icon.
        f.setPixelSize(g == BrowserGlyph::Jpg ? 6 : 5);
        p.setFont(f);
        p.setBrush(g == BrowserGlyph::Jpg ? kAmber.lighter(130) : kTealLight.lighter(150));
        p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 1.5, 1.5);
        // The text box is larger than the plate but has the same centre, (8, 8), so the label sits
        // in the middle of it.
        p.drawText(QRectF(0, 3, 16, 10), Qt::AlignCenter,
                   g == BrowserGlyph::Jpg ? QStringLiteral("JPG") : QStringLiteral("ICO"));
        break;
    }
    case BrowserGlyph::Home:
        p.setBrush(kCream);
        p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(8, 1.5), QPointF(14.5, 8)}));
        p.drawRect(QRectF(3.5, 8, 9, 6.5));
        p.fillRect(QRectF(7, 10.5, 2.5, 4), kAmber);
        break;
    case BrowserGlyph::Play:
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({QPointF(4, 2.5), QPointF(13, 8), QPointF(4, 13.5)}));
        break;
    case BrowserGlyph::Pause:
        p.setBrush(kTeal);
        p.drawRect(QRectF(3.5, 3, 3, 10));
        p.drawRect(QRectF(9.5, 3, 3, 10));
        break;
    case BrowserGlyph::StopPlay:
        p.setBrush(kRed);
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
        break;
    }
}

}  // namespace

// Any positive size works, as the shapes are scaled and not the finished pixels: 32 gives a factor
// of 2, 24 gives 1.5.
QImage ItemPicture(int index, int size) {
    QImage image = Canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    DrawItem(p, index);
    return image;
}

// Each size is drawn on its own, so the large one is not a blurred enlargement of the small one.
// The pixmaps need a running QApplication.
QIcon ItemIcon(int index) {
    QIcon icon;
    for (int size : {16, 32}) icon.addPixmap(QPixmap::fromImage(ItemPicture(index, size)));
    return icon;
}

QIcon BrowserIcon(BrowserGlyph glyph) {
    QIcon icon;
    for (int size : {16, 32}) {
        QImage image = Canvas(size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        DrawGlyph(p, glyph);
        // Painting has to be finished before the image is turned into a pixmap.
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

}  // namespace trovex
