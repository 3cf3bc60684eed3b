/*
 * Rebuilds a dialog from its template bytes as a frameless Qt window that paints its own frame,
 * caption and menu bar. Recreate parses the bytes, counts the leading controls that can be made
 * and loads the menu before it constructs the window. The constructor works out the caption, menu
 * and client rectangles once, and painting and mouse handling share them. Controls sit in a child
 * widget, and controls_[i] belongs to template_.Controls[i], a pairing the later passes rely on.
 * CaptionButtons computes the button places for both drawing and hit testing, so the two agree.
 */
#include "DialogWindow.h"

#include <algorithm>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "DialogFonts.h"
#include "DialogLook.h"
#include "DialogResources.h"
#include "exeimage/DialogStyles.h"
#include "exeimage/ExeImage.h"

namespace trovex {

namespace {

using namespace dlg;

// Window metrics of the classic look at 96 dots per inch: the caption bar
// with the line below it, the small caption bar of tool windows, the menu
// bar, and the widths of the three kinds of frame.
constexpr int kCaptionHeight = 19;
constexpr int kSmallCaptionHeight = 16;
constexpr int kMenuBarHeight = 19;
constexpr int kSizingFrame = 4;
constexpr int kFixedFrame = 3;
constexpr int kThinBorder = 1;
// Space around each item of a menu bar.
constexpr int kMenuItemPadding = 6;

QString ToQt(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Either the dialog style or the extended window style is enough. The answer affects the frame
// width and also keeps the icon out of the caption.
bool HasModalFrame(const DialogTemplate& t) {
    return (t.Style & kDsModalFrame) || (t.ExStyle & kWsExDlgModalFrame);
}

// A small picture of a window: what the system shows in the caption of a
// dialog that has a system menu and no icon of its own.
void PaintGenericIcon(QPainter& p, const QRect& r) {
    // The margins turn a 16 by 16 square into a box of 13 by 12, with a 3-pixel title strip just
    // inside its outline.
    QRect w = r.adjusted(1, 2, -2, -2);
    p.fillRect(w, DialogLook::Window);
    DialogLook::DrawOutline(p, w, DialogLook::WindowFrame);
    p.fillRect(QRect(w.left() + 1, w.top() + 1, w.width() - 2, 3), DialogLook::CaptionStart);
}

}  // namespace

// Counts the leading controls that can be created, up to kMaxControls. The scan stops at the first
// failure: if the control at index 3 fails, the result is 3 even when later ones would work.
std::size_t DialogWindow::CreatableControls(const DialogTemplate& dialog) {
    std::size_t limit = std::min(dialog.Controls.size(), kMaxControls);
    std::size_t k = 0;
    while (k < limit && ControlFactory::CanCreate(dialog.Controls[k])) ++k;
    return k;
}

std::unique_ptr<DialogWindow> DialogWindow::Recreate(ByteView bytes, bool win16, DialogResources& resources,
                                                     int& stripped) {
    // Reset before the first exit, so a null result comes with a count of 0 and not with the
    // caller's old value.
    stripped = 0;
    DialogTemplate t;
    try {
        t = ParseDialogTemplatePrefix(bytes, win16);
    } catch (const eExeError&) {
        return nullptr;
    }
    // Creation with the first k controls succeeds exactly when each of them
    // can be created, so dropping controls from the end one at a time first
    // succeeds with as many as lead the template without a failing one. A
    // template whose first control fails is never tried without controls.
    std::size_t declared = t.ControlCount;
    std::size_t creatable = CreatableControls(t);
    // A template that declares no controls passes this test and gives an empty dialog.
    if (declared > 0 && creatable == 0) return nullptr;
    // The system refuses a window whose menu it cannot load, whatever its
    // controls; a child window has no menu bar.
    std::vector<std::string> menu;
    if (!(t.Style & kWsChild) && !t.Menu.Empty() && !resources.MenuBar(t.Menu, menu)) return nullptr;
    // Measured against the declared count and not the parsed list, so a control that was declared
    // but not parsed counts too: 10 declared and 7 creatable give 3.
    stripped = static_cast<int>(declared - creatable);
    return std::unique_ptr<DialogWindow>(new DialogWindow(std::move(t), creatable, resources, std::move(menu)));
}

DialogWindow::DialogWindow(DialogTemplate dialog, std::size_t controls, DialogResources& resources,
                           std::vector<std::string> menu)
    : template_(std::move(dialog)), menu_(std::move(menu)) {
    // Bound to the member, because the parameter has already been moved from.
    const DialogTemplate& t = template_;
    QFont font = DialogFonts::TemplateFont(t);
    units_ = DialogFonts::Units(font);
    // Both sides are kept within 0 and kMaxSide. With base units of 8 and 16, a template of 200 by
    // 100 units makes a client area of 400 by 200 pixels.
    int clientWidth = std::clamp(units_.ToPixelsX(t.Cx), 0, kMaxSide);
    int clientHeight = std::clamp(units_.ToPixelsY(t.Cy), 0, kMaxSide);

    // Compared as a whole mask because WS_CAPTION combines the border and dialog frame bits;
    // testing for a nonzero result would give a caption to a window that has just a border.
    bool caption = (t.Style & kWsCaption) == kWsCaption;
    bool tool = (t.ExStyle & kWsExToolWindow) != 0;
    // The order of the tests matters: the widest frame asked for wins. A caption includes the
    // dialog frame bit, so a captioned window has at least the fixed frame.
    if (t.Style & kWsThickFrame)
        frame_ = kSizingFrame;
    else if ((t.Style & kWsDlgFrame) || HasModalFrame(t))
        frame_ = kFixedFrame;
    else if (t.Style & kWsBorder)
        frame_ = kThinBorder;
    int edge = (t.ExStyle & kWsExClientEdge) ? 2 : (t.ExStyle & kWsExStaticEdge) ? 1 : 0;
    int captionHeight = caption ? (tool ? kSmallCaptionHeight : kCaptionHeight) : 0;
    int menuHeight = (!IsChild() && !t.Menu.Empty()) ? kMenuBarHeight : 0;
    int inner = clientWidth + 2 * edge;
    // The rectangle is one pixel shorter than the space reserved, which leaves the line below the
    // caption in the face colour. Without a caption it stays null, and the painting and button
    // code test for that.
    if (caption) captionRect_ = QRect(frame_, frame_, inner, captionHeight - 1);
    if (menuHeight) menuRect_ = QRect(frame_, frame_ + captionHeight, inner, menuHeight);
    // With a fixed frame, a normal caption, a menu bar and a client edge, the client area starts
    // at x = 3 + 2 = 5 and y = 3 + 19 + 19 + 2 = 43.
    clientRect_ = QRect(frame_ + edge, frame_ + captionHeight + menuHeight + edge, clientWidth, clientHeight);

    setPalette(DialogLook::Palette());
    setFont(font);
    setAutoFillBackground(true);
    // The platform's frame is turned off because paintEvent draws one; closing and dragging by the
    // caption are therefore handled in the mouse events below.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(ToQt(t.Caption));
    // Frame and edge count on both sides, caption and menu bar once. A client area of 400 by 200
    // with the parts of the example above gives a window of 410 by 248.
    setFixedSize(clientWidth + 2 * (frame_ + edge), clientHeight + captionHeight + menuHeight + 2 * (frame_ + edge));

    // The controls become children of this widget, so their positions count from the client area's
    // corner and Qt clips them to it, away from the painted frame.
    client_ = new QWidget(this);
    client_->setGeometry(clientRect_);
    client_->setAutoFillBackground(true);

    ControlContext context;
    context.Units = units_;
    context.LineHeight = DialogFonts::LineHeight(font);
    context.Client = QSize(clientWidth, clientHeight);
    context.Win16 = t.Layout == DialogLayout::Win16;
    context.Resources = &resources;
    // `controls` must not exceed the size of t.Controls; Recreate passes the result of
    // CreatableControls, which keeps to that. The passes below need the finished list, with the
    // geometry of the controls already set.
    for (std::size_t i = 0; i < controls; ++i) controls_.push_back(ControlFactory::Create(t.Controls[i], context, client_));
    AlignUpDowns();
    GroupRadioButtons();
    // The Cancel command closes the dialog.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (t.Controls[i].Id != kIdCancel) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(controls_[i].Inner))
            connect(b, &QAbstractButton::clicked, this, &QWidget::close);
    }
    // Comes last, since a control created after this call would not get the style.
    DialogLook::ApplyStyle(this);
}

bool DialogWindow::IsChild() const { return (template_.Style & kWsChild) != 0; }

void DialogWindow::AlignUpDowns() {
    // An up-down control that takes the control before it as its buddy
    // sits inside the buddy's rectangle, at its right or left end.
    for (std::size_t i = 1; i < controls_.size(); ++i) {
        std::uint32_t style = template_.Controls[i].Style;
        if (controls_[i].Class != ControlClass::UpDown || !(style & kUdsAutoBuddy)) continue;
        if (!(style & (kUdsAlignRight | kUdsAlignLeft))) continue;
        QWidget* buddy = controls_[i - 1].Outer;
        QWidget* updown = controls_[i].Outer;
        QRect b = buddy->geometry();
        // Limited to the buddy's width, so what remains for the buddy cannot become negative.
        int w = std::min(updown->width(), b.width());
        if (style & kUdsAlignRight) {
            // QRect::right() is the last column inside the rectangle, hence the + 1. For a buddy
            // at x 10 with width 50 and arrows 16 wide, the arrows go to x 44 and the buddy keeps
            // 34 pixels.
            updown->setGeometry(b.right() + 1 - w, b.top(), w, b.height());
            buddy->setGeometry(b.left(), b.top(), b.width() - w, b.height());
        } else {
            updown->setGeometry(b.left(), b.top(), w, b.height());
            buddy->setGeometry(b.left() + w, b.top(), b.width() - w, b.height());
        }
    }
}

void DialogWindow::GroupRadioButtons() {
    // Automatic radio buttons exclude each other within a group: the
    // controls from one that starts a group up to the next one that does.
    QButtonGroup* group = nullptr;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const DialogControl& c = template_.Controls[i];
        // Tested before the filter below, so a control of another kind, such as a label, can also
        // end the current group.
        if (c.Style & kWsGroup) group = nullptr;
        if (controls_[i].Class != ControlClass::Button || (c.Style & kBsTypeMask) != kBsAutoRadioButton) continue;
        auto* button = qobject_cast<QAbstractButton*>(controls_[i].Inner);
        if (!button) continue;
        // Created at the first radio button that needs it, so a run of controls without one makes
        // no group. The window owns it, and a QButtonGroup is exclusive by default.
        if (!group) group = new QButtonGroup(this);
        group->addButton(button);
    }
}

std::vector<DialogWindow::ButtonPlace> DialogWindow::CaptionButtons() const {
    std::vector<ButtonPlace> buttons;
    const DialogTemplate& t = template_;
    // Places are added from right to left, starting with Close, so the last entry is the leftmost;
    // PaintCaption depends on that. A caption 18 pixels high gives buttons 14 high and 16 wide.
    if (captionRect_.isNull() || !(t.Style & kWsSysMenu)) return buttons;
    bool tool = (t.ExStyle & kWsExToolWindow) != 0;
    int h = captionRect_.height() - 4;
    int w = h + 2;
    int y = captionRect_.top() + 2;
    int x = captionRect_.right() - 1 - w;
    buttons.push_back({CaptionButton::Close, QRect(x, y, w, h), true});
    if (tool) return buttons;
    if (t.Style & (kWsMinimizeBox | kWsMaximizeBox)) {
        // Either box brings both; the one not asked for is disabled.
        x -= 2 + w;
        buttons.push_back({CaptionButton::Maximize, QRect(x, y, w, h), (t.Style & kWsMaximizeBox) != 0});
        // No gap here: Minimize touches Maximize, while a 2-pixel gap separates the pair from
        // Close. With Close at x 385 and a width of 16, Maximize is at 367 and Minimize at 351.
        x -= w;
        buttons.push_back({CaptionButton::Minimize, QRect(x, y, w, h), (t.Style & kWsMinimizeBox) != 0});
    } else if ((t.Style & kDsContextHelp) || (t.ExStyle & kWsExContextHelp)) {
        // Help is reached just when neither box style is set, so it takes the place next to Close
        // that Maximize would have.
        x -= 2 + w;
        buttons.push_back({CaptionButton::Help, QRect(x, y, w, h), true});
    }
    return buttons;
}

void DialogWindow::PaintFrame(QPainter& p) {
    QRect r = rect();
    // The raised edge covers the outer 2 pixels; the rest of a 3 or 4 pixel frame keeps the
    // window's background.
    if (frame_ == kSizingFrame || frame_ == kFixedFrame)
        DialogLook::DrawRaisedEdge(p, r);
    else if (frame_ == kThinBorder)
        DialogLook::DrawOutline(p, r, DialogLook::WindowFrame);
    // The client rectangle leaves the edge out, so the edge is drawn outwards into the 2 or 1
    // pixels the constructor reserved. The widths and the precedence here must match those there.
    if (template_.ExStyle & kWsExClientEdge)
        DialogLook::DrawSunkenEdge(p, clientRect_.adjusted(-2, -2, 2, 2));
    else if (template_.ExStyle & kWsExStaticEdge)
        DialogLook::DrawStaticEdge(p, clientRect_.adjusted(-1, -1, 1, 1));
}

void DialogWindow::PaintCaption(QPainter& p) {
    if (captionRect_.isNull()) return;
    const DialogTemplate& t = template_;
    QLinearGradient gradient(captionRect_.topLeft(), captionRect_.topRight());
    gradient.setColorAt(0, DialogLook::CaptionStart);
    gradient.setColorAt(1, DialogLook::CaptionEnd);
    p.fillRect(captionRect_, gradient);

    int textLeft = captionRect_.left() + 2;
    bool tool = (t.ExStyle & kWsExToolWindow) != 0;
    // With an icon the text starts 19 pixels from the caption's left end, without one 2 pixels.
    if ((t.Style & kWsSysMenu) && !HasModalFrame(t) && !tool) {
        QRect icon(captionRect_.left() + 1, captionRect_.top() + (captionRect_.height() - 16) / 2, 16, 16);
        PaintGenericIcon(p, icon);
        textLeft = icon.right() + 3;
    }
    std::vector<ButtonPlace> buttons = CaptionButtons();
    // The last button is the leftmost, so the text stops 3 pixels before it.
    int textRight = buttons.empty() ? captionRect_.right() - 2 : buttons.back().Rect.left() - 3;
    QFont captionFont = DialogFonts::CaptionFont();
    p.setFont(captionFont);
    p.setPen(DialogLook::CaptionText);
    // In a narrow window the buttons can reach past the start of the text; the width is then 0 and
    // not negative.
    QRect textRect(textLeft, captionRect_.top(), std::max(0, textRight - textLeft), captionRect_.height());
    QString caption = QFontMetrics(captionFont).elidedText(ToQt(t.Caption), Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);

    for (const ButtonPlace& b : buttons) {
        QRect r = b.Rect;
        p.fillRect(r, DialogLook::Face);
        DialogLook::DrawRaisedEdge(p, r);
        // The glyphs, drawn once in the face's colours when disabled
        // (embossed) and once in black otherwise.
        auto glyph = [&](const QColor& colour, int shift) {
            p.setPen(colour);
            QPoint o(shift, shift);
            int x0, y0;
            switch (b.Button) {
                case CaptionButton::Close:
                    x0 = r.left() + (r.width() - 8) / 2;
                    y0 = r.top() + (r.height() - 7) / 2;
                    // Two passes one pixel apart make the strokes of the cross thicker and the
                    // glyph 8 pixels wide and 7 high.
                    for (int d = 0; d < 2; ++d) {
                        p.drawLine(QPoint(x0 + d, y0) + o, QPoint(x0 + d + 6, y0 + 6) + o);
                        p.drawLine(QPoint(x0 + d + 6, y0) + o, QPoint(x0 + d, y0 + 6) + o);
                    }
                    break;
                case CaptionButton::Minimize:
                    x0 = r.left() + (r.width() - 6) / 2;
                    y0 = r.top() + (r.height() - 7) / 2;
                    p.fillRect(QRect(x0, y0 + 5, 6, 2).translated(o), colour);
                    break;
                case CaptionButton::Maximize:
                    x0 = r.left() + (r.width() - 9) / 2;
                    y0 = r.top() + (r.height() - 9) / 2;
                    DialogLook::DrawOutline(p, QRect(x0, y0, 9, 9).translated(o), colour);
                    // A second row under the top line of the outline, which makes it look like a
                    // title bar.
                    p.fillRect(QRect(x0, y0 + 1, 9, 1).translated(o), colour);
                    break;
                case CaptionButton::Help: {
                    QFont f = DialogFonts::CaptionFont();
                    p.setFont(f);
                    p.drawText(r.translated(o), Qt::AlignCenter, QStringLiteral("?"));
                    break;
                }
                case CaptionButton::None: break;
            }
        };
        if (b.Enabled) {
            glyph(DialogLook::WindowText, 0);
        } else {
            // The white copy goes first, one pixel down and to the right, so the grey copy on top
            // leaves it showing as a lit lower edge.
            glyph(DialogLook::Light, 1);
            glyph(DialogLook::GrayText, 0);
        }
    }
}

void DialogWindow::PaintMenuBar(QPainter& p) {
    if (menuRect_.isNull()) return;
    QFont menuFont = DialogFonts::MenuFont();
    QFontMetrics fm(menuFont);
    p.setFont(menuFont);
    p.setPen(DialogLook::WindowText);
    int x = menuRect_.left();
    for (const std::string& item : menu_) {
        QString text = ToQt(item);
        // Measured without the ampersand, because TextShowMnemonic draws it as an underline below
        // the next letter: "&File" takes the width of "File".
        int textWidth = fm.horizontalAdvance(QString(text).remove(QChar('&')));
        QRect r(x, menuRect_.top(), textWidth + 2 * kMenuItemPadding, menuRect_.height());
        if (r.left() > menuRect_.right()) break;
        p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, text);
        x = r.right() + 1;
    }
}

void DialogWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The client area and the controls are child widgets and paint themselves, so just the parts
    // around them are drawn here.
    PaintFrame(p);
    PaintCaption(p);
    PaintMenuBar(p);
}

void DialogWindow::mousePressEvent(QMouseEvent* event) {
    QPoint pos = event->position().toPoint();
    for (const ButtonPlace& b : CaptionButtons()) {
        if (b.Rect.contains(pos)) {
            if (b.Button == CaptionButton::Close) close();
            // Returns for the other buttons too, enabled or not, so a press on one of them does
            // not start a drag.
            return;
        }
    }
    if (captionRect_.contains(pos) && event->button() == Qt::LeftButton) {
        dragging_ = true;
        // The offset from the window's corner to the cursor stays fixed during a drag. Pressed at
        // (500, 300) with the corner at (480, 290), it is (20, 10); moving the cursor to (510,
        // 300) puts the corner at (490, 290).
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void DialogWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) move(event->globalPosition().toPoint() - dragOffset_);
}

void DialogWindow::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

QImage DialogWindow::Snapshot() {
    // Laid out and polished as if shown, but never put on a screen.
    if (!isVisible()) {
        // Has to be set before show(), which would otherwise put the window on the screen. The
        // window counts as visible afterwards, so a second snapshot skips this step.
        setAttribute(Qt::WA_DontShowOnScreen, true);
        show();
    }
    QImage picture(size(), QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before the window is rendered into it.
    picture.fill(DialogLook::Face);
    render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

}  // namespace trovex
