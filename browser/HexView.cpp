/*
 * Shows bytes as lines of text in a scrolling view and lets the user select and copy them. The
 * text is not stored: painting, hit-testing and copying ask THexConversion for a line when they
 * need it, so a repaint formats just the rows on screen. The vertical scroll bar's value is the
 * number of the top line, which ties scrolling, painting and the mouse together. The selection
 * lies between anchor_ and caret_, in either order; code that moves them must also repaint and
 * emit SelectionChanged.
 */
#include "HexView.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "view/THexConversion.h"

namespace trovex {

namespace {

// The widest line has 80 characters (a position of more than six digits
// makes it longer, by one character per digit).
constexpr int kLineColumns = 82;

}  // namespace

HexView::HexView(QWidget* parent) : QAbstractScrollArea(parent) {
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    viewport()->setFont(font);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFontMetrics m(font);
    // Both measures are divisors later on, so they are kept at 1 or more. The width of one digit
    // stands for every character, which holds only for a fixed-pitch font.
    lineHeight_ = std::max(1, m.lineSpacing());
    charWidth_ = std::max(1, m.horizontalAdvance(QLatin1Char('0')));
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    viewport()->setPalette(p);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    UpdateScrollBars();
}

// The bytes move into owned_ first, so that the view handed to SetView points at memory this
// object keeps.
void HexView::SetData(std::vector<std::uint8_t> bytes) {
    owned_ = std::move(bytes);
    SetView(ByteView(owned_.data(), owned_.size()));
}

void HexView::SetView(ByteView bytes) {
    // Bytes from elsewhere make the old copy useless, while a call from SetData has the same
    // address and keeps it. Lent bytes must stay alive as long as they are shown, since every
    // repaint reads them.
    if (bytes.Data() != owned_.data()) owned_.clear();
    data_ = bytes;
    // The old spots could lie past the end of the new data.
    anchor_ = caret_ = Spot();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
    emit SelectionChanged();
}

std::uint64_t HexView::LineCount() const { return THexConversion::LineCount(data_.Size()); }

QString HexView::LineText(std::uint64_t line) const {
    return QString::fromLatin1(THexConversion::Line(data_, line));
}

std::uint64_t HexView::TopLine() const { return static_cast<std::uint64_t>(verticalScrollBar()->value()); }

// Counts whole lines only: 600 pixels at 13 per line give 46, and the 2 pixels left over belong to
// the extra row that paintEvent draws.
int HexView::VisibleLines() const { return std::max(1, viewport()->height() / lineHeight_); }

void HexView::UpdateScrollBars() {
    // Scrolling counts lines: even a dump of some hundred million lines
    // fits the scroll bar's range.
    std::uint64_t lines = LineCount();
    int visible = VisibleLines();
    // The comparison keeps the unsigned subtraction from wrapping when everything fits. With 100
    // lines and 40 visible the last top line is 60.
    std::uint64_t max = lines > static_cast<std::uint64_t>(visible) ? lines - visible : 0;
    verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::uint64_t>(max, INT32_MAX)));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // The 4 pixels cover the margin of 2 at the left, which paintEvent and SpotAt also use, and 2
    // at the right.
    int width = kLineColumns * charWidth_ + 4;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth_);
}

void HexView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The page step and both ranges depend on the size of the viewport.
    UpdateScrollBars();
}

void HexView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    const QPalette& pal = viewport()->palette();
    int x0 = 2 - horizontalScrollBar()->value();
    std::uint64_t top = TopLine();
    std::uint64_t lines = LineCount();
    Spot from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    int ascent = p.fontMetrics().ascent();
    // One row more than VisibleLines is drawn, for the line cut off at the bottom edge.
    for (int row = 0; row <= VisibleLines() && top + row < lines; ++row) {
        std::uint64_t line = top + row;
        QString text = LineText(line);
        int y = row * lineHeight_;
        if (!(from == to) && line >= from.Line && line <= to.Line) {
            int a = line == from.Line ? std::min<int>(from.Column, text.size()) : 0;
            int b = line == to.Line ? std::min<int>(to.Column, text.size()) : text.size() + 1;
            p.fillRect(QRect(x0 + a * charWidth_, y, (b - a) * charWidth_, lineHeight_), pal.color(QPalette::Highlight));
            p.setPen(pal.color(QPalette::Text));
            p.drawText(x0, y + ascent, text.left(a));
            p.setPen(pal.color(QPalette::HighlightedText));
            p.drawText(x0 + a * charWidth_, y + ascent, text.mid(a, b - a));
            p.setPen(pal.color(QPalette::Text));
            p.drawText(x0 + b * charWidth_, y + ascent, text.mid(b));
        } else {
            p.setPen(pal.color(QPalette::Text));
            p.drawText(x0, y + ascent, text);
        }
    }
}

HexView::Spot HexView::SpotAt(const QPoint& pos) const {
    Spot s;
    std::uint64_t lines = LineCount();
    if (lines == 0) return s;
    // Division rounds toward zero, so a point just above the viewport would count as row 0; -1
    // makes it the line before the top one.
    std::int64_t row = pos.y() < 0 ? -1 : pos.y() / lineHeight_;
    std::int64_t line = static_cast<std::int64_t>(TopLine()) + row;
    s.Line = static_cast<std::uint64_t>(std::clamp<std::int64_t>(line, 0, static_cast<std::int64_t>(lines) - 1));
    int x = pos.x() - 2 + horizontalScrollBar()->value();
    // Half a character is added to find the nearest gap between characters: at 7 pixels each, x 10
    // gives column 1 and x 11 gives column 2.
    int column = (x + charWidth_ / 2) / charWidth_;
    s.Column = std::clamp(column, 0, static_cast<int>(LineText(s.Line).size()));
    return s;
}

void HexView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    caret_ = SpotAt(event->position().toPoint());
    // With Shift held the anchor stays, so the click extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier)) anchor_ = caret_;
    viewport()->update();
    emit SelectionChanged();
}

void HexView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    QPoint pos = event->position().toPoint();
    // Dragging past the top or bottom scrolls along.
    if (pos.y() < 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    if (pos.y() > viewport()->height()) verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    // Taken after the scrolling above, so that the caret lands on the line just brought into view.
    caret_ = SpotAt(pos);
    viewport()->update();
    emit SelectionChanged();
}

void HexView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else {
        // The base class scrolls with the arrow and page keys.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void HexView::SelectAll() {
    anchor_ = Spot();
    caret_ = Spot();
    std::uint64_t lines = LineCount();
    // The caret goes behind the last character; with no data both ends stay at the start and
    // nothing is selected.
    if (lines > 0) caret_ = {lines - 1, static_cast<int>(LineText(lines - 1).size())};
    viewport()->update();
    emit SelectionChanged();
}

bool HexView::HasSelection() const { return !(anchor_ == caret_); }

QString HexView::SelectedText() const {
    if (!HasSelection()) return QString();
    Spot from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    std::string text;
    for (std::uint64_t line = from.Line; line <= to.Line; ++line) {
        std::string l = THexConversion::Line(data_, line);
        std::size_t a = line == from.Line ? std::min<std::size_t>(from.Column, l.size()) : 0;
        std::size_t b = line == to.Line ? std::min<std::size_t>(to.Column, l.size()) : l.size();
        text.append(l, a, b - a);
        if (line != to.Line) text += '\n';
    }
    return QString::fromLatin1(text);
}

void HexView::Copy() {
    // Without a selection the clipboard keeps what it holds.
    if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

}  // namespace trovex
