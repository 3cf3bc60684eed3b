/*
 * Turns one control of a dialog template into a Qt widget that looks as the control does in a
 * freshly opened dialog, before the program has filled it. ClassOf finds the kind of control,
 * TemplateRect its place in pixels, and Builder does the rest. A Make method creates the bare
 * widget and may correct the rectangle on the way; only then does Build put the widget into a
 * frame or straight onto the parent. That order matters, because the template's size is often not
 * the size the control ends up with.
 */
#include "ControlFactory.h"

#include <algorithm>
#include <utility>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QTime>
#include <QToolButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include "ControlFrame.h"
#include "DialogLook.h"
#include "DialogResources.h"
#include "PaintedControl.h"
#include "exeimage/DialogStyles.h"
#include "exeimage/DialogTemplate.h"
#include "platform/Text.h"

namespace trovex {

namespace {

using namespace dlg;

// One row of the table below. Several names may lead to one class, as the four RichEdit names do.
struct NamedClass {
    const char* Name;
    ControlClass Class;
};

// Class names compare without regard to case, as window classes do.
constexpr NamedClass kNamedClasses[] = {
    {"Button", ControlClass::Button},
    {"Edit", ControlClass::Edit},
    {"Static", ControlClass::Static},
    {"ListBox", ControlClass::ListBox},
    {"ScrollBar", ControlClass::ScrollBar},
    {"ComboBox", ControlClass::ComboBox},
    {"SysListView32", ControlClass::ListView},
    {"SysTreeView32", ControlClass::TreeView},
    {"SysTabControl32", ControlClass::TabControl},
    {"msctls_progress32", ControlClass::Progress},
    {"msctls_trackbar32", ControlClass::TrackBar},
    {"msctls_updown32", ControlClass::UpDown},
    {"SysAnimate32", ControlClass::Animation},
    {"RichEdit", ControlClass::RichEdit},
    {"RichEdit20A", ControlClass::RichEdit},
    {"RichEdit20W", ControlClass::RichEdit},
    {"RichEdit50W", ControlClass::RichEdit},
    {"SysDateTimePick32", ControlClass::DateTime},
    {"SysMonthCal32", ControlClass::MonthCalendar},
    {"SysIPAddress32", ControlClass::IpAddress},
    {"msctls_hotkey32", ControlClass::HotKey},
    {"msctls_statusbar32", ControlClass::StatusBar},
    {"ToolbarWindow32", ControlClass::Toolbar},
    {"ComboBoxEx32", ControlClass::ComboBoxEx},
    {"SysLink", ControlClass::Link},
    {"SysHeader32", ControlClass::Header},
};

// Items of lists and the selection field of combo boxes: a line of the
// font plus the field's own margins and edges.
constexpr int kComboFieldExtra = 8;
// The standard icon size statics load icons at.
constexpr int kIconSize = 32;
// Rows below a static's text where a mnemonic's underline may fall.
constexpr int kUnderlineRoom = 2;
// An empty toolbar keeps the height of one row of standard buttons.
constexpr int kToolbarHeight = 26;

// The length is passed along, so a zero byte inside the text does not end it.
QString ToQt(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The text of a control; a number (a resource reference) shows no text.
QString TextOf(const DialogControl& c) { return c.Text.IsOrdinal ? QString() : ToQt(c.Text.Text); }

// A small triangle pointing left or right, white on the calendar's title.
QIcon ArrowIcon(bool left) {
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(DialogLook::Light);
    // The upright side runs from row 0 to row 7. That is an even number of rows with no single
    // middle one, so the tip is two points, on rows 3 and 4.
    QPolygon arrow;
    if (left)
        arrow << QPoint(6, 0) << QPoint(6, 7) << QPoint(2, 4) << QPoint(2, 3);
    else
        arrow << QPoint(2, 0) << QPoint(2, 7) << QPoint(6, 4) << QPoint(6, 3);
    p.drawPolygon(arrow);
    return QIcon(pixmap);
}

// SysLink markup: text with <a ...>links</a>; the links are drawn as links,
// everything else as plain text.
QString LinkMarkup(const QString& text) {
    // The result is rich text, so everything taken from the template is escaped before it is
    // added, and only the tags made here act as markup.
    QString html;
    qsizetype at = 0;
    while (at < text.size()) {
        // Each search starts where the one before it succeeded and is skipped with -1 when that
        // one failed. One test of close therefore covers a missing link, a tag without its end and
        // a link that is never closed.
        qsizetype open = text.indexOf(QStringLiteral("<a"), at, Qt::CaseInsensitive);
        qsizetype tagEnd = open < 0 ? -1 : text.indexOf(QChar('>'), open);
        qsizetype close = tagEnd < 0 ? -1 : text.indexOf(QStringLiteral("</a>"), tagEnd, Qt::CaseInsensitive);
        if (close < 0) {
            // With no complete link left, the rest is shown as it was typed, including an opening
            // tag that has no partner. Empty text never enters the loop and gives an empty result.
            html += text.mid(at).toHtmlEscaped();
            break;
        }
        html += text.mid(at, open - at).toHtmlEscaped();
        // The link's own attributes are dropped. The target is a mere placeholder that makes Qt
        // draw the words as a link.
        html += QStringLiteral("<a href=\"#\">") + text.mid(tagEnd + 1, close - tagEnd - 1).toHtmlEscaped() +
                QStringLiteral("</a>");
        // Steps over the four characters of the closing tag, so each round moves forward and the
        // loop ends.
        at = close + 4;
    }
    // This comes after the escaping, which would otherwise turn the break tags into visible text.
    // With the carriage returns removed, a CR LF pair gives one break.
    html.replace(QChar('\n'), QStringLiteral("<br>"));
    html.remove(QChar('\r'));
    return html;
}

// The edges the window manager draws around the control. The 3-D look of
// 32-bit dialogs turns a plain border into a sunken client edge.
unsigned EdgesOf(std::uint32_t style, std::uint32_t exStyle, bool win16) {
    // Both styles are copies, so the template stays as it was. With kWsBorder alone, a 32-bit
    // control ends up with Sunken and a 16-bit one with Outline.
    if (!win16 && (style & kWsBorder)) {
        style &= ~kWsBorder;
        exStyle |= kWsExClientEdge;
    }
    // The edges add up rather than exclude each other: a 32-bit control with both a dialog frame
    // and a border gets Raised and Sunken together.
    unsigned edges = 0;
    if ((style & kWsDlgFrame) || (exStyle & kWsExDlgModalFrame)) edges |= ControlFrame::Raised;
    if (style & kWsBorder) edges |= ControlFrame::Outline;
    if (exStyle & kWsExStaticEdge) edges |= ControlFrame::Static;
    if (exStyle & kWsExClientEdge) edges |= ControlFrame::Sunken;
    return edges;
}

// Builds a single control. Build is meant to run once per Builder, since the Make methods change
// rect_ and a second run would start from the corrected rectangle.
class Builder {
public:
    Builder(const DialogControl& c, const ControlContext& ctx, QWidget* parent)
        : c_(c), ctx_(ctx), parent_(parent), rect_(ControlFactory::TemplateRect(c, ctx.Units)) {
        // The low style bits mean something different in each window class, so the sunken bit is
        // looked at for statics only. The edges must be known before Make runs, because the Make
        // methods subtract or add their thickness.
        std::uint32_t exStyle = c.ExStyle;
        if (ControlFactory::ClassOf(c) == ControlClass::Static && (c.Style & kSsSunken)) exStyle |= kWsExStaticEdge;
        edges_ = EdgesOf(c.Style, exStyle, ctx.Win16);
    }

    CreatedControl Build() {
        CreatedControl made;
        made.Class = ControlFactory::ClassOf(c_);
        // Must come before rect_ is used below: combo boxes, list boxes, pictures, plain text and
        // bars may all change it while they are made.
        QWidget* inner = Make(made.Class);
        made.Inner = inner;
        // With edges, the frame takes the place in the dialog and the control sits inside it, so
        // Outer and Inner differ. Without edges both are the same widget.
        if (edges_) {
            auto* frame = new ControlFrame(edges_, parent_);
            frame->setGeometry(rect_);
            frame->SetInner(inner);
            made.Outer = frame;
        } else {
            inner->setParent(parent_);
            inner->setGeometry(rect_);
            made.Outer = inner;
        }
        // Set on the outer widget, because Qt hides and disables children along with their parent.
        // Acting on the inner one would leave an empty frame standing or looking enabled.
        if (!(c_.Style & kWsVisible)) made.Outer->hide();
        if (c_.Style & kWsDisabled) made.Outer->setEnabled(false);
        return made;
    }

private:
    // Thickness of the edges on one side. rect_ includes the edges, so sizes of the inside differ
    // from it by twice this value.
    int Border() const { return ControlFrame::Thickness(edges_); }

    // Returns a widget without a parent, which Build then hands to the frame or the dialog. Every
    // path returns one, so Build uses the pointer without a check.
    QWidget* Make(ControlClass cls) {
        switch (cls) {
            case ControlClass::Button: return MakeButton();
            case ControlClass::Edit: return MakeEdit(false);
            case ControlClass::RichEdit: return MakeEdit(true);
            case ControlClass::Static: return MakeStatic();
            case ControlClass::ListBox: return MakeListBox();
            case ControlClass::ScrollBar: return MakeScrollBar();
            case ControlClass::ComboBox:
            case ControlClass::ComboBoxEx: return MakeComboBox();
            case ControlClass::ListView: return MakeListView();
            case ControlClass::TreeView: return MakeTreeView();
            case ControlClass::TabControl: return MakeTabControl();
            case ControlClass::Progress: return MakeProgress();
            case ControlClass::TrackBar: return MakeTrackBar();
            case ControlClass::UpDown: {
                auto* w = new PaintedControl(PaintedControl::Kind::UpDown, nullptr);
                w->SetHorizontal(c_.Style & kUdsHorz);
                return w;
            }
            case ControlClass::Animation: return new PaintedControl(PaintedControl::Kind::Empty, nullptr);
            case ControlClass::DateTime: return MakeDateTime();
            case ControlClass::MonthCalendar: return MakeMonthCalendar();
            case ControlClass::IpAddress: return new PaintedControl(PaintedControl::Kind::IpAddress, nullptr);
            case ControlClass::HotKey: {
                // An empty hot key field says so.
                auto* e = new QLineEdit(QStringLiteral("None"));
                e->setFrame(false);
                e->setCursorPosition(0);
                return e;
            }
            case ControlClass::StatusBar: return MakeStatusBar();
            case ControlClass::Toolbar: return MakeToolbar();
            case ControlClass::Link: {
                auto* l = new QLabel(LinkMarkup(TextOf(c_)));
                // Set outright rather than left to Qt's guess. Text without a link may look plain
                // to Qt, and its escapes would then show as they are written.
                l->setTextFormat(Qt::RichText);
                l->setWordWrap(true);
                l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                return l;
            }
            case ControlClass::Header: return new PaintedControl(PaintedControl::Kind::Header, nullptr);
            case ControlClass::Unknown: break;
        }
        // A class that is not known still gets a widget, so it keeps its place in the dialog.
        return new PaintedControl(PaintedControl::Kind::Empty, nullptr);
    }

    QWidget* MakeButton() {
        QString text = TextOf(c_);
        // The type is a number held in the low bits, not a set of flags, so the masked value is
        // compared as a whole.
        std::uint32_t type = c_.Style & kBsTypeMask;
        bool pushLike = (c_.Style & kBsPushLike) != 0;
        switch (type) {
            case kBsCheckBox:
            case kBsAutoCheckBox:
            case kBs3State:
            case kBsAuto3State: {
                if (pushLike) return Checkable(text);
                auto* b = new QCheckBox(text);
                // Without this the check box would have no third, undetermined state.
                b->setTristate(type == kBs3State || type == kBsAuto3State);
                // Reversing the direction puts the box to the right of its text.
                if (c_.Style & kBsLeftText) b->setLayoutDirection(Qt::RightToLeft);
                return b;
            }
            case kBsRadioButton:
            case kBsAutoRadioButton: {
                if (pushLike) return Checkable(text);
                auto* b = new QRadioButton(text);
                // Radio buttons only exclude each other within a group of
                // automatic ones; the dialog groups them.
                b->setAutoExclusive(false);
                if (c_.Style & kBsLeftText) b->setLayoutDirection(Qt::RightToLeft);
                return b;
            }
            case kBsGroupBox: {
                auto* g = new QGroupBox(text);
                // A group box is drawn around its neighbours, not above them.
                g->setAttribute(Qt::WA_TransparentForMouseEvents);
                return g;
            }
            case kBsOwnerDraw: return new PaintedControl(PaintedControl::Kind::EmptyFrame, nullptr);
            default: {
                auto* b = new QPushButton(text);
                // Qt makes push buttons inside a QDialog automatic defaults, which could move the
                // default frame away from the button the template chose.
                b->setAutoDefault(false);
                // Split buttons and command links also arrive here and are drawn as ordinary push
                // buttons; their default forms get the same default frame.
                b->setDefault(type == kBsDefPushButton || type == kBsDefSplitButton || type == kBsDefCommandLink);
                return b;
            }
        }
    }

    // A check box or radio button in the form of a push button: being pressed in stands for the
    // mark. Such buttons do not exclude each other by default, which matches the radio buttons
    // above.
    QWidget* Checkable(const QString& text) {
        auto* b = new QPushButton(text);
        b->setCheckable(true);
        b->setAutoDefault(false);
        return b;
    }

    QWidget* MakeEdit(bool rich) {
        QString text = TextOf(c_);
        // Qt breaks lines at a line feed alone, so the carriage return of a CR LF pair would be
        // left over as a character.
        text.remove(QChar('\r'));
        bool readOnly = (c_.Style & kEsReadOnly) != 0;
        QWidget* w;
        if (c_.Style & kEsMultiLine) {
            auto* e = new QPlainTextEdit(text);
            e->setFrameShape(QFrame::NoFrame);
            e->setReadOnly(readOnly);
            // Either style keeps long lines unbroken, but only kWsHScroll also shows a bar. With
            // kEsAutoHScroll alone the text runs past the edge with no bar.
            bool hscroll = (c_.Style & kWsHScroll) || (c_.Style & kEsAutoHScroll);
            e->setLineWrapMode(hscroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
            // Always on or always off, never as needed: the style decides about the bar, even when
            // the text is short enough to fit.
            e->setVerticalScrollBarPolicy((c_.Style & kWsVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            e->setHorizontalScrollBarPolicy((c_.Style & kWsHScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            w = e;
        } else {
            auto* e = new QLineEdit(text);
            e->setFrame(false);
            e->setReadOnly(readOnly);
            if (c_.Style & kEsPassword) e->setEchoMode(QLineEdit::Password);
            std::uint32_t align = c_.Style & kEsAlignMask;
            e->setAlignment((align == kEsCenter ? Qt::AlignHCenter : align == kEsRight ? Qt::AlignRight : Qt::AlignLeft) |
                            Qt::AlignVCenter);
            // Qt leaves the cursor at the end of the text and scrolls to it; from the start, a
            // long text shows its beginning.
            e->setCursorPosition(0);
            w = e;
        }
        // Read-only edits show the dialog's colour behind their text; rich
        // edit fields stay white.
        if (readOnly && !rich) {
            // Starts from the shared palette and replaces just the background of the field, so the
            // other colours still match the rest of the dialog.
            QPalette p = DialogLook::Palette();
            p.setColor(QPalette::Base, DialogLook::Face);
            w->setPalette(p);
        }
        return w;
    }

    QWidget* MakeStatic() {
        // As with buttons, the type is a number within the style. The bits outside the mask, such
        // as kSsCenterImage, are tested separately.
        std::uint32_t type = c_.Style & kSsTypeMask;
        using Kind = PaintedControl::Kind;
        auto fill = [](Kind kind, const QColor& colour) {
            auto* w = new PaintedControl(kind, nullptr);
            w->SetColour(colour);
            return w;
        };
        switch (type) {
            case kSsLeft:
            case kSsCenter:
            case kSsRight:
            case kSsSimple:
            case kSsLeftNoWordWrap: {
                // Alignment and text flags share one number, the form in which Qt's text drawing
                // takes them.
                int flags = type == kSsCenter ? Qt::AlignHCenter : type == kSsRight ? Qt::AlignRight : Qt::AlignLeft;
                // On a text static this style means one line, centred from top to bottom; it has
                // nothing to do with pictures here.
                if (c_.Style & kSsCenterImage)
                    flags |= Qt::AlignVCenter | Qt::TextSingleLine;
                else
                    flags |= Qt::AlignTop;
                if (type == kSsSimple) flags |= Qt::TextSingleLine;
                // Left, centred and right text wraps at words. kSsLeftNoWordWrap does not, yet it
                // still breaks at line feeds unless the line above or kSsCenterImage asked for a
                // single line.
                if (type != kSsSimple && type != kSsLeftNoWordWrap) flags |= Qt::TextWordWrap;
                auto* w = new PaintedControl(Kind::Text, nullptr);
                w->SetText(TextOf(c_), flags, !(c_.Style & kSsNoPrefix));
                // The mnemonic's underline sits just below a line of text
                // that fills its static; the static's widget reaches a
                // little lower so that the underline is not cut off.
                if (!edges_) {
                    // The text height is taken before the rectangle grows, so text is still laid
                    // out in the template's height. A static 13 pixels high keeps 13 for its text
                    // and gets a widget of 15.
                    w->SetTextHeight(rect_.height());
                    rect_.setHeight(rect_.height() + kUnderlineRoom);
                }
                return w;
            }
            case kSsIcon:
            case kSsBitmap: return MakePicture(type == kSsIcon);
            // Black, grey and white are names for system colours, not fixed ones: the window
            // frame, the desktop and the window background.
            case kSsBlackRect: return fill(Kind::FillRect, DialogLook::WindowFrame);
            case kSsGrayRect: return fill(Kind::FillRect, DialogLook::Desktop);
            case kSsWhiteRect: return fill(Kind::FillRect, DialogLook::Window);
            case kSsBlackFrame: return fill(Kind::FrameRect, DialogLook::WindowFrame);
            case kSsGrayFrame: return fill(Kind::FrameRect, DialogLook::Desktop);
            case kSsWhiteFrame: return fill(Kind::FrameRect, DialogLook::Window);
            case kSsEtchedHorz: return new PaintedControl(Kind::EtchedHorz, nullptr);
            case kSsEtchedVert: return new PaintedControl(Kind::EtchedVert, nullptr);
            case kSsEtchedFrame: return new PaintedControl(Kind::EtchedFrame, nullptr);
            default:
                // Owner-drawn and user items, metafiles: the program draws
                // them at run time, so a fresh dialog shows nothing there.
                return new PaintedControl(Kind::Empty, nullptr);
        }
    }

    QWidget* MakePicture(bool icon) {
        // Stays null when there are no resources to look in. The static is then still made and
        // keeps the template's size.
        QImage image;
        if (ctx_.Resources) {
            image = icon ? ctx_.Resources->Icon(c_.Text, kIconSize, c_.Style & kSsRealSizeImage)
                         : ctx_.Resources->Bitmap(c_.Text);
        }
        auto* w = new PaintedControl(PaintedControl::Kind::Picture, nullptr);
        using Placement = PaintedControl::Placement;
        // Centring wins when both styles are set. In the last branch the edges are added around
        // the picture: 48 by 32 pixels with edges 2 thick make a control of 52 by 36.
        if (c_.Style & kSsCenterImage) {
            w->SetImage(image, Placement::Centred);
        } else if (c_.Style & kSsRealSizeControl) {
            w->SetImage(image, Placement::Stretched);
        } else {
            w->SetImage(image, Placement::TopLeft);
            // Without either style the static takes the picture's size.
            if (!image.isNull()) rect_.setSize(QSize(image.width() + 2 * Border(), image.height() + 2 * Border()));
        }
        return w;
    }

    QWidget* MakeListBox() {
        // The list stays empty, because its items are added by the program at run time.
        auto* l = new QListWidget;
        l->setFrameShape(QFrame::NoFrame);
        // An empty list has nothing to scroll, so a bar shows only when the template asks for it
        // and also wants it kept, disabled, when it is not needed.
        bool always = (c_.Style & kLbsDisableNoScroll) != 0;
        l->setVerticalScrollBarPolicy((c_.Style & kWsVScroll) && always ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy((c_.Style & kWsHScroll) && always ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // A list box shortens itself to a whole number of items unless told
        // otherwise.
        if (!(c_.Style & kLbsNoIntegralHeight) && ctx_.LineHeight > 0) {
            // The edges do not count as room for items. With a height of 50, edges of 2 and lines
            // of 13, the inside is 46, three lines take 39, and the control becomes 43 high. A
            // control too low for one line gives 0 and keeps its height.
            int inside = rect_.height() - 2 * Border();
            int whole = inside / ctx_.LineHeight * ctx_.LineHeight;
            if (whole > 0) rect_.setHeight(whole + 2 * Border());
        }
        return l;
    }

    QWidget* MakeScrollBar() {
        // These two styles turn the control into a sizing corner, whatever direction the other
        // bits give.
        if (c_.Style & (kSbsSizeBox | kSbsSizeGrip)) return new PaintedControl(PaintedControl::Kind::SizeGrip, nullptr);
        auto* s = new QScrollBar((c_.Style & kSbsVert) ? Qt::Vertical : Qt::Horizontal);
        s->setRange(0, 100);
        // Qt sizes the thumb by the page step, so 0 gives the shortest thumb instead of one in
        // proportion to a page.
        s->setPageStep(0);
        return s;
    }

    QWidget* MakeComboBox() {
        std::uint32_t kind = c_.Style & kCbsTypeMask;
        QString text = TextOf(c_);
        // With a line height of 13 the selection field is 21 pixels high.
        int field = ctx_.LineHeight + kComboFieldExtra;
        if (kind == kCbsSimple) {
            // An edit field with its list always open below it.
            auto* box = new QWidget;
            // The children are placed by hand with no layout, so they must be measured against the
            // size the box will have once any outer edges are taken off.
            int height = rect_.height() - 2 * Border();
            int width = rect_.width() - 2 * Border();
            auto* editFrame = new ControlFrame(ControlFrame::Sunken, box);
            // A control lower than one field gets a shortened field and, by the test below, no
            // list.
            editFrame->setGeometry(0, 0, width, std::min(field, height));
            auto* edit = new QLineEdit(text);
            edit->setFrame(false);
            edit->setCursorPosition(0);
            editFrame->SetInner(edit);
            if (height > field) {
                auto* listFrame = new ControlFrame(ControlFrame::Sunken, box);
                // The list takes what is left: at a height of 60 and a field of 21 it starts at 21
                // and is 39 high.
                listFrame->setGeometry(0, field, width, height - field);
                auto* list = new QListWidget;
                list->setFrameShape(QFrame::NoFrame);
                listFrame->SetInner(list);
            }
            return box;
        }
        // A drop-down combo box is as high as its selection field; the
        // template's height is that of the list when it drops down.
        auto* combo = new QComboBox;
        // The field of a drop-down list is white like an edit's; Qt draws a
        // non-editable combo box in the button colour, so it gets a field
        // that only shows.
        combo->setEditable(true);
        // In a drop-down list the field can only show a chosen item, and a fresh dialog has none,
        // so the template's text is not shown there. Read-only keeps it from being typed into.
        if (kind == kCbsDropDown)
            combo->setEditText(text);
        else
            combo->lineEdit()->setReadOnly(true);
        // Replaces the template's height, which would otherwise cover the controls below with the
        // closed box.
        rect_.setHeight(field + 2 * Border());
        return combo;
    }

    QWidget* MakeListView() {
        // The view type is a number under a mask. Only the report view has a header; the others
        // differ in how they arrange items, and with no items an empty list stands for them all.
        if ((c_.Style & kLvsTypeMask) == kLvsReport) {
            auto* t = new QTreeWidget;
            t->setFrameShape(QFrame::NoFrame);
            t->setRootIsDecorated(false);
            // A report view without columns shows an empty header bar.
            t->setHeaderLabels({QString()});
            // The one nameless column has to fill the whole width, or the header would show a
            // dividing line part of the way across.
            t->header()->setSectionResizeMode(QHeaderView::Stretch);
            if (c_.Style & kLvsNoColumnHeader) t->setHeaderHidden(true);
            return t;
        }
        auto* l = new QListWidget;
        l->setFrameShape(QFrame::NoFrame);
        return l;
    }

    QWidget* MakeTreeView() {
        auto* t = new QTreeWidget;
        t->setFrameShape(QFrame::NoFrame);
        t->setHeaderHidden(true);
        t->setRootIsDecorated(c_.Style & (kTvsHasButtons | kTvsLinesAtRoot));
        return t;
    }

    QWidget* MakeTabControl() {
        // Button-style tabs have no pane; plain tabs have a pane below the
        // row where the program's tabs will go.
        if (c_.Style & kTcsButtons) return new PaintedControl(PaintedControl::Kind::Empty, nullptr);
        auto* w = new PaintedControl(PaintedControl::Kind::TabPane, nullptr);
        // Leaves room for a row of tabs above the pane: 18 pixels at a line height of 13.
        w->SetTabRowHeight(ctx_.LineHeight + 5);
        return w;
    }

    QWidget* MakeProgress() {
        auto* p = new QProgressBar;
        // The range must not be empty, since Qt shows a progress bar from 0 to 0 as busy. At value
        // 0 the bar is drawn empty.
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        p->setOrientation((c_.Style & kPbsVertical) ? Qt::Vertical : Qt::Horizontal);
        return p;
    }

    QWidget* MakeTrackBar() {
        auto* s = new QSlider((c_.Style & kTbsVert) ? Qt::Vertical : Qt::Horizontal);
        s->setRange(0, 100);
        s->setValue(0);
        // The order decides between styles set together: no ticks comes first, then both sides,
        // then the top. On a vertical bar Qt takes above as left and below as right.
        if (c_.Style & kTbsNoTicks)
            s->setTickPosition(QSlider::NoTicks);
        else if (c_.Style & kTbsBoth)
            s->setTickPosition(QSlider::TicksBothSides);
        else if (c_.Style & kTbsTop)
            s->setTickPosition(QSlider::TicksAbove);
        else
            s->setTickPosition(QSlider::TicksBelow);
        // Without automatic ticks a track bar marks only its two ends.
        s->setTickInterval((c_.Style & kTbsAutoTicks) ? 1 : 100);
        return s;
    }

    QWidget* MakeDateTime() {
        QDateTimeEdit* e;
        // The time format consists of more than one bit and shares one with kDtsUpDown, so the
        // whole value is compared. A plain test would take a date field with up-down arrows for a
        // time field.
        if ((c_.Style & kDtsTimeFormat) == kDtsTimeFormat) {
            // The field shows the moment it is made, as the real control does, so pictures of the
            // same dialog taken at different times can differ. The date below behaves likewise.
            e = new QTimeEdit(QTime::currentTime());
            e->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
        } else {
            e = new QDateEdit(QDate::currentDate());
            e->setDisplayFormat((c_.Style & kDtsLongDateFormat) ? QStringLiteral("dddd, MMMM dd, yyyy")
                                                                          : QStringLiteral("M/d/yyyy"));
            // Gives the field a drop-down arrow in place of the up and down arrows, which stay
            // when the style asks for them.
            if (!(c_.Style & kDtsUpDown)) e->setCalendarPopup(true);
        }
        return e;
    }

    QWidget* MakeMonthCalendar() {
        auto* cal = new QCalendarWidget;
        cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        cal->setGridVisible(false);
        // Plain arrows on the month buttons rather than the style's pictures.
        for (auto [name, left] : {std::pair{"qt_calendar_prevmonth", true}, std::pair{"qt_calendar_nextmonth", false}}) {
            // The buttons are internal to Qt and can be found only by object name. If none has
            // that name, the calendar keeps the style's own arrow.
            if (auto* b = cal->findChild<QToolButton*>(QString::fromLatin1(name))) b->setIcon(ArrowIcon(left));
        }
        return cal;
    }

    // Bars place themselves along an edge of the dialog, across its whole
    // width, unless told to keep the template's place.
    bool AlignsToParent() const { return !(c_.Style & (kCcsNoResize | kCcsNoParentAlign)); }

    QWidget* MakeStatusBar() {
        auto* w = new PaintedControl(PaintedControl::Kind::StatusBar, nullptr);
        w->SetText(TextOf(c_), 0, false);
        w->SetGrip(c_.Style & kSbarsSizeGrip);
        if (AlignsToParent()) {
            // With a line height of 13 and no edges the bar is 20 high; in a client area of 200 by
            // 100 it then covers rows 80 to 99 across the full width. The template's rectangle is
            // dropped altogether.
            int h = ctx_.LineHeight + 7 + 2 * Border();
            // A status bar goes to the bottom unless the top is asked for; a toolbar does the
            // reverse. The alignment is compared under its mask because the bottom value contains
            // the bits of the top one.
            bool top = (c_.Style & kCcsAlignMask) == kCcsTop;
            rect_ = QRect(0, top ? 0 : ctx_.Client.height() - h, ctx_.Client.width(), h);
        }
        return w;
    }

    QWidget* MakeToolbar() {
        auto* w = new PaintedControl(PaintedControl::Kind::Toolbar, nullptr);
        bool divider = !(c_.Style & kCcsNoDivider);
        w->SetDivider(divider);
        if (AlignsToParent()) {
            // The divider adds two rows: 28 pixels with it and 26 without, before any edges.
            int h = kToolbarHeight + (divider ? 2 : 0) + 2 * Border();
            bool bottom = (c_.Style & kCcsAlignMask) == kCcsBottom;
            rect_ = QRect(0, bottom ? ctx_.Client.height() - h : 0, ctx_.Client.width(), h);
        }
        return w;
    }

    // This and the context are references, so both must outlive the Builder.
    const DialogControl& c_;
    const ControlContext& ctx_;
    QWidget* parent_;
    // The control's place in the dialog, edges included. It starts as the template's rectangle,
    // the Make methods may correct it, and Build applies it last.
    QRect rect_;
    unsigned edges_ = 0;
};

}  // namespace

// A template names a class either by a number, for the six standard ones, or by text. A number or
// name that is not listed gives Unknown, which is not an error: the control is built as an empty
// area.
ControlClass ControlFactory::ClassOf(const DialogControl& control) {
    if (control.Class.IsOrdinal) {
        switch (control.Class.Ordinal) {
            case kAtomButton: return ControlClass::Button;
            case kAtomEdit: return ControlClass::Edit;
            case kAtomStatic: return ControlClass::Static;
            case kAtomListBox: return ControlClass::ListBox;
            case kAtomScrollBar: return ControlClass::ScrollBar;
            case kAtomComboBox: return ControlClass::ComboBox;
            default: return ControlClass::Unknown;
        }
    }
    for (const NamedClass& n : kNamedClasses)
        if (EqualsNoCase(control.Class.Text, n.Name)) return n.Class;
    return ControlClass::Unknown;
}

// A negative width or height in the template becomes 0, while a negative position is kept, since a
// control may start outside the dialog. This is the template's own rectangle; the finished control
// may have another.
QRect ControlFactory::TemplateRect(const DialogControl& control, const DialogUnits& units) {
    return QRect(units.ToPixelsX(control.X), units.ToPixelsY(control.Y), std::max(0, units.ToPixelsX(control.Cx)),
                 std::max(0, units.ToPixelsY(control.Cy)));
}

// The Builder lives for this one expression, so its references to the control and the context end
// with the call. The caller places and hides by Outer and reaches the control itself through
// Inner.
CreatedControl ControlFactory::Create(const DialogControl& control, const ControlContext& context, QWidget* parent) {
    return Builder(control, context, parent).Build();
}

}  // namespace trovex
