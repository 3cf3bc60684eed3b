/*
 * Paints the program's pictures with QPainter. Small shape helpers set their own pen and brush,
 * and DrawGlyph combines them on a 24-unit grid; the image functions make a canvas, scale the
 * painter to the grid and draw. Icons collect such images at several sizes, and the splash picture
 * is put together from finished glyph, icon and name images. Nothing is kept between calls, but
 * order matters within one: later shapes cover earlier ones, and pen and brush stay set until
 * changed.
 */
#include "Art.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace trovex {

namespace {

using namespace palette;

QPen Pen(const QColor& c, qreal w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The magnifier that marks every scan: lens at (cx, cy), radius r.
void Magnifier(QPainter& p, qreal cx, qreal cy, qreal r) {
    p.setPen(Pen(kInk, 2.2));
    // The handle goes on before the lens. It starts 0.7 r out on both axes, about 0.99 r from the
    // centre, so it meets the rim; with r = 4.5 it ends 7.65 to the right of and below the centre.
    p.drawLine(QPointF(cx + r * 0.7, cy + r * 0.7), QPointF(cx + r * 1.7, cy + r * 1.7));
    QRadialGradient g(QPointF(cx - r / 3, cy - r / 3), r * 1.4);
    g.setColorAt(0, QColor(255, 255, 255, 230));
    // Alpha stays below 255 so that the globe, folder or page under the lens shows through.
    g.setColorAt(1, QColor(kTealLight.red(), kTealLight.green(), kTealLight.blue(), 150));
    p.setBrush(g);
    p.setPen(Pen(kInk, 1.6));
    p.drawEllipse(QPointF(cx, cy), r, r);
}

void Folder(QPainter& p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top() + 2);
    path.lineTo(r.left() + r.width() * 0.38, r.top() + 2);
    path.lineTo(r.left() + r.width() * 0.48, r.top() + 4);
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kAmber.lighter(125));
    g.setColorAt(1, kAmber);
    p.setBrush(g);
    p.setPen(Pen(kAmber.darker(160), 1));
    p.drawPath(path);
}

void Page(QPainter& p, QRectF r) {
    QPainterPath path;
    // The cut corner is as high as it is wide. For the 13 x 17 page of ScanFile it is 4.55, so the
    // text lines below start at 2 + 4.55 + 2 = 8.55 and go on at 11.55 and 14.55; the next, 17.55,
    // is past the limit of 17.
    qreal fold = r.width() * 0.35;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setBrush(kCream);
    p.setPen(Pen(kInk, 1));
    p.drawPath(path);
    p.setPen(Pen(kTealLight, 1));
    for (qreal y = r.top() + fold + 2; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
}

void Globe(QPainter& p, QPointF c, qreal r) {
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.5);
    g.setColorAt(0, kTealLight.lighter(140));
    g.setColorAt(1, kTeal);
    p.setBrush(g);
    p.setPen(Pen(kTeal.darker(150), 1));
    p.drawEllipse(c, r, r);
    // Without clearing the brush the narrow meridian ellipse would be filled with the sphere's
    // gradient.
    p.setBrush(Qt::NoBrush);
    p.setPen(Pen(QColor(255, 255, 255, 170), 0.9));
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
}

void Gear(QPainter& p, QPointF c, qreal r, const QColor& colour) {
    QPainterPath path;
    const int teeth = 8;
    // Walks 16 points round the circle, 22.5 degrees apart, alternating between r and 0.74 r,
    // which gives eight pointed teeth. closeSubpath adds the last edge back to the first point.
    for (int i = 0; i < teeth * 2; ++i) {
        qreal a = M_PI * i / teeth;
        qreal rr = (i % 2 == 0) ? r : r * 0.74;
        QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0) path.moveTo(pt);
        else path.lineTo(pt);
    }
    path.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, r * 0.3, r * 0.3);
    p.setBrush(colour);
    p.setPen(Pen(colour.darker(160), 1));
    // Subtracting leaves a real hole of radius 0.3 r, so what was painted before shows through it;
    // ResConfig sets its amber dot of radius 2.2 inside a hole of 2.85.
    p.drawPath(path.subtracted(hole));
}

void Disc(QPainter& p, QPointF c, qreal r, const QColor& colour, const QString& letter) {
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.6);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(Pen(colour.darker(150), 1));
    p.drawEllipse(c, r, r);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The letter's size follows the radius in grid units, 14 for r = 10, and the painter's scale
    // then enlarges it with the rest. The painter's font stays changed afterwards.
    f.setPixelSize(int(r * 1.4));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, letter);
}

void Picture(QPainter& p, QRectF r) {
    p.setBrush(kCream);
    p.setPen(Pen(kInk, 1));
    p.drawRoundedRect(r, 1.5, 1.5);
    // The frame takes 2 units on each side, so r must be more than 4 wide and high; the 14 x 11
    // pictures of Organizer leave 10 x 7 for sky, sun and hill.
    QRectF in = r.adjusted(2, 2, -2, -2);
    QLinearGradient sky(in.topLeft(), in.bottomLeft());
    sky.setColorAt(0, kTealLight.lighter(160));
    sky.setColorAt(1, kTealLight);
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(in);
    p.setBrush(kAmber);
    p.drawEllipse(QPointF(in.right() - in.width() * 0.25, in.top() + in.height() * 0.3), in.height() * 0.16,
                  in.height() * 0.16);
    QPainterPath hill;
    hill.moveTo(in.bottomLeft());
    hill.lineTo(in.left() + in.width() * 0.35, in.top() + in.height() * 0.45);
    hill.lineTo(in.left() + in.width() * 0.6, in.top() + in.height() * 0.75);
    hill.lineTo(in.left() + in.width() * 0.75, in.top() + in.height() * 0.6);
    hill.lineTo(in.bottomRight());
    hill.closeSubpath();
    p.setBrush(kTeal);
    p.drawPath(hill);
}

// Expects a painter already scaled to the grid, and leaves its pen, brush and, for the lettered
// discs, its font changed. A Glyph without a case here would give an empty, transparent image.
void DrawGlyph(QPainter& p, Glyph glyph) {
    // Drawn on a 24 x 24 grid.
    switch (glyph) {
    case Glyph::ScanAll:
        Globe(p, QPointF(10, 10), 8);
        Magnifier(p, 15, 15, 4.5);
        break;
    case Glyph::ScanDir:
        Folder(p, QRectF(2, 4, 17, 13));
        Magnifier(p, 15, 14, 4.5);
        break;
    case Glyph::ScanFile:
        Page(p, QRectF(4, 2, 13, 17));
        Magnifier(p, 15, 14, 4.5);
        break;
    case Glyph::ResBrow: {
        p.setBrush(kCream);
        p.setPen(Pen(kInk, 1));
        p.drawRoundedRect(QRectF(2.5, 3.5, 19, 17), 2, 2);
        p.setPen(Pen(kTeal, 1.6));
        p.drawLine(QPointF(6, 8), QPointF(6, 17));
        for (qreal y : {8.0, 12.5, 17.0}) {
            p.drawLine(QPointF(6, y), QPointF(9, y));
            // The exact comparison works because y is that same literal, so the middle bar alone
            // is amber.
            p.setBrush(y == 12.5 ? kAmber : kTealLight);
            p.drawRect(QRectF(10, y - 1.5, 8, 3));
        }
        break;
    }
    case Glyph::ScanNG: {
        p.setPen(Pen(kTeal.darker(130), 1));
        p.setBrush(kTealLight);
        p.drawRoundedRect(QRectF(2, 3, 14, 10), 3, 3);
        p.setBrush(kAmber);
        p.drawRoundedRect(QRectF(8, 9, 14, 10), 3, 3);
        p.setPen(Pen(Qt::white, 1.4));
        p.drawLine(QPointF(11, 13), QPointF(19, 13));
        p.drawLine(QPointF(11, 16), QPointF(17, 16));
        break;
    }
    case Glyph::Stop: {
        QPainterPath oct;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees instead of 0 gives the octagon flat sides at top, bottom,
            // left and right rather than corners there.
            qreal a = M_PI / 8 + i * M_PI / 4;
            QPointF pt(12 + 10 * std::cos(a), 12 + 10 * std::sin(a));
            if (i == 0) oct.moveTo(pt);
            else oct.lineTo(pt);
        }
        oct.closeSubpath();
        p.setBrush(kRed);
        p.setPen(Pen(kRed.darker(150), 1));
        p.drawPath(oct);
        p.setPen(Pen(Qt::white, 2.6));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    }
    case Glyph::Organizer:
        // The first picture is tilted 12 degrees anticlockwise about (12, 12); restore drops the
        // turn so that the second one stays level.
        p.save();
        p.translate(12, 12);
        p.rotate(-12);
        Picture(p, QRectF(-9, -8, 14, 11));
        p.restore();
        Picture(p, QRectF(8, 9, 14, 11));
        break;
    case Glyph::ResConfig:
        Gear(p, QPointF(12, 12), 9.5, kTeal);
        p.setBrush(kAmber);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
        break;
    case Glyph::WebConfig:
        Globe(p, QPointF(9, 9), 7);
        Gear(p, QPointF(16, 16), 6.5, kAmber.darker(110));
        break;
    case Glyph::Help: Disc(p, QPointF(12, 12), 10, kTealLight.darker(110), QStringLiteral("?")); break;
    case Glyph::About: Disc(p, QPointF(12, 12), 10, kAmber.darker(115), QStringLiteral("i")); break;
    case Glyph::Updates: {
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(kTeal, 2.4));
        // drawArc takes sixteenths of a degree, counted anticlockwise from three o'clock. The teal
        // arc covers 40 to 270 degrees and the amber one 220 to 450, which is 90 on the next turn,
        // so they overlap by 50 degrees at both ends, with amber on top.
        p.drawArc(QRectF(4, 4, 16, 16), 40 * 16, 230 * 16);
        p.setPen(Pen(kAmber.darker(120), 2.4));
        p.drawArc(QRectF(4, 4, 16, 16), 220 * 16, 230 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kTeal);
        p.drawPolygon(QPolygonF({QPointF(19, 1.5), QPointF(20.5, 9), QPointF(13, 7.5)}));
        p.setBrush(kAmber.darker(120));
        p.drawPolygon(QPolygonF({QPointF(5, 22.5), QPointF(3.5, 15), QPointF(11, 16.5)}));
        break;
    }
    case Glyph::MailingList: {
        p.setBrush(kCream);
        p.setPen(Pen(kInk, 1));
        p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 1.5, 1.5);
        p.setPen(Pen(kTeal, 1.4));
        p.drawPolyline(QPolygonF({QPointF(3, 6.5), QPointF(12, 13), QPointF(21, 6.5)}));
        break;
    }
    case Glyph::Quit: {
        p.setBrush(kCream);
        p.setPen(Pen(kInk, 1));
        p.drawRect(QRectF(3.5, 2.5, 10, 19));
        p.setBrush(kTeal);
        // The leaf's free edge runs from 5 to 23 while its hinge side runs from 2.5 to 21.5, which
        // makes the door look open.
        p.drawPolygon(QPolygonF({QPointF(3.5, 2.5), QPointF(10, 5), QPointF(10, 23), QPointF(3.5, 21.5)}));
        p.setPen(Pen(kRed, 2.4));
        p.drawLine(QPointF(13, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(18, 8.5), QPointF(21.5, 12), QPointF(18, 15.5)}));
        break;
    }
    case Glyph::Recent: {
        p.setBrush(kCream);
        p.setPen(Pen(kTeal, 1.6));
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setPen(Pen(kInk, 1.8));
        p.drawLine(QPointF(12, 12), QPointF(12, 6));
        p.drawLine(QPointF(12, 12), QPointF(16, 14));
        break;
    }
    }
}

QImage Canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the fill has to come before any painting.
    image.fill(Qt::transparent);
    return image;
}

}  // namespace

QImage GlyphImage(Glyph glyph, int size) {
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The division is in floating point: 16 / 24.0 gives about 0.67, where whole numbers would
    // give 0 and shrink the glyph to nothing.
    p.scale(size / 24.0, size / 24.0);
    DrawGlyph(p, glyph);
    return image;
}

QIcon GlyphIcon(Glyph glyph) {
    QIcon icon;
    // Each size is drawn afresh from the shapes instead of being scaled from one image. QPixmap
    // needs the GUI application object to exist first.
    for (int size : {16, 24, 32, 48}) icon.addPixmap(QPixmap::fromImage(GlyphImage(glyph, size)));
    return icon;
}

QImage AppIconImage(int size) {
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon has a grid of its own, 64 units instead of the glyphs' 24.
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient bg(0, 0, 0, 64);
    bg.setColorAt(0, kTealLight);
    bg.setColorAt(1, kTeal.darker(120));
    p.setBrush(bg);
    p.setPen(Pen(kTeal.darker(170), 1.5));
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 13, 13);
    // A stack of dug-out pictures behind the lens.
    p.save();
    p.translate(26, 26);
    p.rotate(-10);
    Picture(p, QRectF(-18, -15, 30, 23));
    p.restore();
    p.setPen(Pen(kInk, 5.5));
    // Two strokes make one outlined handle: ink 5.5 wide, then amber 3.2 wide, which leaves 1.15
    // of ink along each side.
    p.drawLine(QPointF(42, 42), QPointF(55, 55));
    p.setPen(Pen(kAmber, 3.2));
    p.drawLine(QPointF(43, 43), QPointF(54, 54));
    QRadialGradient lens(QPointF(33, 31), 18);
    lens.setColorAt(0, QColor(255, 255, 255, 120));
    lens.setColorAt(1, QColor(255, 255, 255, 30));
    p.setBrush(lens);
    p.setPen(Pen(kCream, 3.5));
    p.drawEllipse(QPointF(36, 36), 12, 12);
    return image;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}

QImage BackgroundTile() {
    QImage image(74, 74, QImage::Format_RGB32);
    image.fill(QColor(0xdc, 0xe6, 0xe8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A faint lattice of diamonds that meets itself at the tile's edges.
    p.setPen(QPen(QColor(0xc9, 0xd7, 0xdb), 1));
    // The neighbours at k = -1 and 1 touch this tile just at (0, 37) and (74, 37); drawing them
    // too completes the smoothed line ends at the seams.
    for (int k = -1; k <= 1; ++k) {
        p.drawLine(QPointF(k * 74, 37), QPointF(k * 74 + 37, 0));
        p.drawLine(QPointF(k * 74 + 37, 0), QPointF(k * 74 + 74, 37));
        p.drawLine(QPointF(k * 74 + 74, 37), QPointF(k * 74 + 37, 74));
        p.drawLine(QPointF(k * 74 + 37, 74), QPointF(k * 74, 37));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xa5, 0x41, 60));
    p.drawEllipse(QPointF(37, 37), 3, 3);
    // Each corner shows a quarter of its dot; four tiles meeting there complete it.
    for (QPointF c : {QPointF(0, 0), QPointF(74, 0), QPointF(0, 74), QPointF(74, 74)}) p.drawEllipse(c, 3, 3);
    return image;
}

QImage ToolbarWallpaper(int width, int height) {
    // A width or height of 0 would give a null image that cannot be painted on, so at least one
    // pixel is kept.
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(0xf7, 0xf4, 0xec));
    g.setColorAt(1, QColor(0xe3, 0xdc, 0xca));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(0xcf, 0xc6, 0xae));
    p.drawLine(0, height - 1, width, height - 1);
    return image;
}

QImage NameImage(int width, int height) {
    QImage image = Canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(int(height * 0.78));
    f.setLetterSpacing(QFont::PercentageSpacing, 104);
    QPainterPath text;
    text.addText(0, 0, f, QStringLiteral("Trovex"));
    QRectF b = text.boundingRect();
    // The path has its baseline at y = 0, so its box starts at a negative top; taking off b.left()
    // and b.top() centres the letters themselves. The height alone sets the font size, so an image
    // too narrow for the name cuts it off.
    text.translate((width - b.width()) / 2 - b.left(), (height - b.height()) / 2 - b.top());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPath(text.translated(1.5, 1.5));
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, kTealLight);
    g.setColorAt(1, kTeal.darker(130));
    p.setBrush(g);
    p.setPen(QPen(kTeal.darker(180), 1));
    p.drawPath(text);
    return image;
}

QImage SplashPicture() {
    QImage image(466, 126, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 466, 126);
    bg.setColorAt(0, kCream);
    bg.setColorAt(1, QColor(0xf3, 0xe2, 0xbf));
    p.fillRect(image.rect(), bg);
    // Scattered tiles: the pieces a scan brings to light.
    const struct {
        qreal X, Y, Angle;
        Glyph G;
    } tiles[] = {{328, 10, -8, Glyph::Organizer}, {376, 36, 6, Glyph::ScanFile}, {420, 8, -4, Glyph::ScanNG},
                 {420, 72, 10, Glyph::ResBrow},   {372, 84, -6, Glyph::About},   {326, 62, 4, Glyph::ScanAll}};
    for (const auto& t : tiles) {
        p.save();
        // Moves the origin to the tile's centre so that the tile turns about it: the one at (328,
        // 10) turns about (348, 30).
        p.translate(t.X + 20, t.Y + 20);
        p.rotate(t.Angle);
        p.setPen(QPen(QColor(0, 0, 0, 40), 1));
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRoundedRect(QRectF(-21, -21, 42, 42), 6, 6);
        // Rendered at 64 and drawn at 32; the icon and name below are likewise made at twice their
        // drawn size.
        p.drawImage(QRectF(-16, -16, 32, 32), GlyphImage(t.G, 64));
        p.restore();
    }
    p.drawImage(QRectF(14, 15, 96, 96), AppIconImage(192));
    p.drawImage(QRectF(118, 18, 170, 62), NameImage(340, 124));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(kTeal.darker(130));
    p.drawText(QRectF(122, 80, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("digs the media out of programs"));
    return image;
}

}  // namespace trovex
