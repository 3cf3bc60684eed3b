// Re-creating dialogs with Qt: the control kinds, their places in pixels,
// the frames and captions by style, pictures from the file's resources, and
// the rule that drops controls from the end of a template.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>

#include "DialogFixtures.h"
#include "QtTestApp.h"
#include "dialogs/ControlFrame.h"
#include "dialogs/DialogFonts.h"
#include "dialogs/DialogLook.h"
#include "dialogs/PaintedControl.h"
#include "exeimage/ExeImage.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::Bytes;
using test::DlgItem;
using test::DlgTemplate;
using test::Item;
using Kind = PaintedControl::Kind;

// Every test here builds widgets, which need the application object that SetUp brings into being.
class DialogRecreation : public ::testing::Test {
protected:
    void SetUp() override { test::TestApp(); }
};

// Wraps a single item in a popup dialog of 200 by 120 dialog units. Tests that need more controls
// append to Items afterwards, so the item passed in stays at index 0.
DlgTemplate OneControl(const DlgItem& item) {
    DlgTemplate t;
    t.Style = test::kPopupDialog;
    t.Cx = 200;
    t.Cy = 120;
    t.Items = {item};
    return t;
}

// A function template rather than a lambda, so that Is<QLabel> and the like can stand directly in
// the Check column as plain function pointers. A null widget gives false, and a subclass of W
// gives true.
template <class W>
bool Is(QWidget* w) {
    return qobject_cast<W*>(w) != nullptr;
}

// Many control kinds share the PaintedControl class, so the cast alone would not tell them apart;
// the kind has to match as well. A null or foreign widget gives false.
bool Painted(QWidget* w, Kind kind) {
    auto* p = dynamic_cast<PaintedControl*>(w);
    return p && p->ControlKind() == kind;
}

// Check is a plain function pointer, so the lambdas in the table must not capture anything. It
// receives the control's Inner widget, not the frame around it.
struct KindCase {
    const char* Name;
    DlgItem Control;
    bool (*Check)(QWidget* inner);
};

// The predefined class atoms of Windows dialog templates. A template names a control's class
// either by such a number or by a string, and the table below uses both forms.
const std::uint32_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kCombo = 0x85;

std::vector<KindCase> KindCases() {
    // The two helpers shorten the rows: s makes a static by its atom, with "Text" unless told
    // otherwise, and named makes a control without text by its class name.
    auto s = [](std::uint32_t style, const char* text = "Text") { return Item(kStatic, style, text); };
    auto named = [](const char* cls, std::uint32_t style = 0) { return Item(std::string(cls), style); };
    return {
        {"push button", Item(kButton, 0x0, "&Push"),
         [](QWidget* w) { auto* b = qobject_cast<QPushButton*>(w); return b && !b->isDefault() && b->text() == "&Push"; }},
        {"default push button", Item(kButton, 0x1, "OK"),
         [](QWidget* w) { auto* b = qobject_cast<QPushButton*>(w); return b && b->isDefault(); }},
        {"check box", Item(kButton, 0x3, "Check"),
         [](QWidget* w) { auto* b = qobject_cast<QCheckBox*>(w); return b && !b->isTristate(); }},
        {"3-state check box", Item(kButton, 0x6, "Three"),
         [](QWidget* w) { auto* b = qobject_cast<QCheckBox*>(w); return b && b->isTristate(); }},
        {"push-like check box", Item(kButton, 0x1003, "Toggle"),
         [](QWidget* w) { auto* b = qobject_cast<QPushButton*>(w); return b && b->isCheckable(); }},
        {"radio button", Item(kButton, 0x9, "Radio"), Is<QRadioButton>},
        {"group box", Item(kButton, 0x7, "Group"),
         [](QWidget* w) { auto* g = qobject_cast<QGroupBox*>(w); return g && g->title() == "Group"; }},
        {"owner-drawn button", Item(kButton, 0xB), [](QWidget* w) { return Painted(w, Kind::EmptyFrame); }},
        {"edit", Item(kEdit, 0x80, "abc"),
         [](QWidget* w) {
             auto* e = qobject_cast<QLineEdit*>(w);
             return e && e->text() == "abc" && e->echoMode() == QLineEdit::Normal && !e->isReadOnly();
         }},
        {"password edit", Item(kEdit, 0x20),
         [](QWidget* w) { auto* e = qobject_cast<QLineEdit*>(w); return e && e->echoMode() == QLineEdit::Password; }},
        {"read-only edit", Item(kEdit, 0x800, "ro"),
         [](QWidget* w) {
             // Being read-only must show as well as work: the field's background is the dialog's
             // face colour.
             auto* e = qobject_cast<QLineEdit*>(w);
             return e && e->isReadOnly() && e->palette().color(QPalette::Base) == DialogLook::Face;
         }},
        {"multi-line edit", Item(kEdit, 0x4 | 0x00200000, "one\r\ntwo"),
         [](QWidget* w) {
             // The template's CR LF pair has to arrive as one line break, not two. The style bit
             // 0x00200000 asks for a vertical scroll bar, which must stay visible even though two
             // lines may fit without it.
             auto* e = qobject_cast<QPlainTextEdit*>(w);
             return e && e->toPlainText() == "one\ntwo" && e->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
         }},
        {"left text", s(0x0), [](QWidget* w) { return Painted(w, Kind::Text) && dynamic_cast<PaintedControl*>(w)->Text() == "Text"; }},
        {"centred text", s(0x1), [](QWidget* w) { return Painted(w, Kind::Text); }},
        {"right text", s(0x2), [](QWidget* w) { return Painted(w, Kind::Text); }},
        {"icon", s(0x3, ""), [](QWidget* w) { return Painted(w, Kind::Picture); }},
        {"black rectangle", s(0x4), [](QWidget* w) { return Painted(w, Kind::FillRect); }},
        {"grey frame", s(0x8), [](QWidget* w) { return Painted(w, Kind::FrameRect); }},
        {"etched line", s(0x10), [](QWidget* w) { return Painted(w, Kind::EtchedHorz); }},
        {"etched frame", s(0x12), [](QWidget* w) { return Painted(w, Kind::EtchedFrame); }},
        {"owner-drawn static", s(0xD), [](QWidget* w) { return Painted(w, Kind::Empty); }},
        {"list box", Item(kListBox, 0x00200001), Is<QListWidget>},
        {"vertical scroll bar", Item(kScrollBar, 0x1),
         [](QWidget* w) { auto* s = qobject_cast<QScrollBar*>(w); return s && s->orientation() == Qt::Vertical; }},
        {"size grip", Item(kScrollBar, 0x10), [](QWidget* w) { return Painted(w, Kind::SizeGrip); }},
        {"simple combo box", Item(kCombo, 0x1, "", 0, 0, 60, 50),
         [](QWidget* w) { return w->findChild<QLineEdit*>() && w->findChild<QListWidget*>() && !Is<QComboBox>(w); }},
        {"drop-down combo box", Item(kCombo, 0x2, "typed"),
         [](QWidget* w) {
             // lineEdit() is null for a combo box that is not editable, so isEditable() is tested
             // first. The drop-down list in the next row is also built on an editable box, but
             // with its line edit locked; that is what tells the two styles apart.
             auto* c = qobject_cast<QComboBox*>(w);
             return c && c->isEditable() && !c->lineEdit()->isReadOnly() && c->currentText() == "typed";
         }},
        {"drop-down list", Item(kCombo, 0x3),
         [](QWidget* w) { auto* c = qobject_cast<QComboBox*>(w); return c && c->lineEdit()->isReadOnly(); }},
        {"button by name", Item(std::string("BUTTON"), 0x0, "Named"), Is<QPushButton>},
        {"report list view", named("SysListView32", 0x1),
         [](QWidget* w) { auto* t = qobject_cast<QTreeWidget*>(w); return t && !t->isHeaderHidden(); }},
        {"icon list view", named("SysListView32"), Is<QListWidget>},
        {"tree view", named("SysTreeView32"),
         [](QWidget* w) { auto* t = qobject_cast<QTreeWidget*>(w); return t && t->isHeaderHidden(); }},
        {"tab control", named("SysTabControl32"), [](QWidget* w) { return Painted(w, Kind::TabPane); }},
        {"progress bar", named("msctls_progress32"),
         [](QWidget* w) { auto* p = qobject_cast<QProgressBar*>(w); return p && p->value() == 0 && !p->isTextVisible(); }},
        {"track bar", named("msctls_trackbar32", 0x2),
         [](QWidget* w) { auto* s = qobject_cast<QSlider*>(w); return s && s->orientation() == Qt::Vertical; }},
        {"up-down", named("msctls_updown32"), [](QWidget* w) { return Painted(w, Kind::UpDown); }},
        {"animation", named("SysAnimate32"), [](QWidget* w) { return Painted(w, Kind::Empty); }},
        {"rich edit", named("RichEdit20W", 0x4), Is<QPlainTextEdit>},
        {"old rich edit", named("RICHEDIT"), Is<QLineEdit>},
        {"date-time picker", named("SysDateTimePick32"), Is<QDateEdit>},
        {"month calendar", named("SysMonthCal32"), Is<QCalendarWidget>},
        {"IP address", named("SysIPAddress32"), [](QWidget* w) { return Painted(w, Kind::IpAddress); }},
        {"hot key", named("msctls_hotkey32"),
         [](QWidget* w) { auto* e = qobject_cast<QLineEdit*>(w); return e && e->text() == "None"; }},
        {"status bar", named("msctls_statusbar32"), [](QWidget* w) { return Painted(w, Kind::StatusBar); }},
        {"toolbar", named("ToolbarWindow32"), [](QWidget* w) { return Painted(w, Kind::Toolbar); }},
        {"combo box ex", named("ComboBoxEx32", 0x3), Is<QComboBox>},
        {"link", Item(std::string("SysLink"), 0, "See <a href=\"x\">this</a> & that"),
         [](QWidget* w) {
             // The label's text is markup, so a bare ampersand of the template has to be escaped
             // while the anchor survives. The anchor's target "x" is replaced by "#".
             auto* l = qobject_cast<QLabel*>(w);
             return l && l->text().contains("<a href=\"#\">this</a>") && l->text().contains("&amp; that");
         }},
        {"header", named("SysHeader32"), [](QWidget* w) { return Painted(w, Kind::Header); }},
    };
}

// Runs each row of the table through both the extended 32-bit layout and the 16-bit one, so a new
// control kind needs only a new row to be checked in both. No resources are passed, so the icon
// row shows that a picture control is created even without its picture.
TEST_F(DialogRecreation, EveryControlKind) {
    for (const KindCase& c : KindCases()) {
        for (bool win16 : {false, true}) {
            // The 16-bit layout names standard classes by atom only; names
            // of common controls never occur there, but read the same way.
            Bytes bytes = win16 ? test::BuildWin16Dialog(OneControl(c.Control))
                                : test::BuildExtendedDialog(OneControl(c.Control));
            // Starts at -1 so that a count which was never written cannot pass for the expected 0.
            int stripped = -1;
            auto w = test::Recreate(bytes, win16, stripped);
            ASSERT_TRUE(w) << c.Name;
            EXPECT_EQ(stripped, 0) << c.Name;
            // An assertion, not an expectation, because the next checks index Controls()[0].
            ASSERT_EQ(w->Controls().size(), 1u) << c.Name;
            EXPECT_TRUE(c.Check(w->Controls()[0].Inner)) << c.Name << (win16 ? " (16-bit)" : "");
            // Outer is the widget that is placed in the dialog, such as the frame around a
            // bordered control, so it is the one whose parent must be the client area.
            EXPECT_EQ(w->Controls()[0].Outer->parentWidget(), w->Client()) << c.Name;
        }
    }
}

TEST_F(DialogRecreation, ControlsSitWhereTheDialogUnitsPutThem) {
    // The order in which the items are added fixes the indexes used below: 0 button, 1 edit, 2
    // combo box, 3 and 4 list boxes, 5 status bar.
    DlgTemplate t = OneControl(test::Button(0x0));
    t.Items.push_back(Item(kEdit, 0x00800000, "", 7, 30, 100, 14));             // border
    t.Items.push_back(Item(kCombo, 0x00200003, "", 7, 50, 100, 80));            // drop-down list
    t.Items.push_back(Item(kListBox, 0x00800000, "", 120, 7, 60, 40));          // integral height
    t.Items.push_back(Item(kListBox, 0x00800100, "", 120, 50, 60, 40));         // exact height
    t.Items.push_back(Item(std::string("msctls_statusbar32"), 0, "ready"));     // along the bottom
    Bytes bytes = test::BuildClassicDialog(t);
    int stripped = 0;
    auto w = test::Recreate(bytes, false, stripped);
    ASSERT_TRUE(w);
    // Dialog units depend on the font in use, which differs between machines. Expected places are
    // therefore computed from the dialog's own units and line height instead of being written down
    // as pixels.
    const DialogUnits& u = w->Units();
    int line = DialogFonts::LineHeight(DialogFonts::TemplateFont(w->Template()));
    // The template's size is that of the client area; frame and caption come on top of it.
    EXPECT_EQ(w->Client()->size(), QSize(u.ToPixelsX(200), u.ToPixelsY(120)));
    auto rect = [&](int i) { return w->Controls()[static_cast<std::size_t>(i)].Outer->geometry(); };
    EXPECT_EQ(rect(0), QRect(u.ToPixelsX(7), u.ToPixelsY(7), u.ToPixelsX(50), u.ToPixelsY(14)));
    // A 32-bit dialog draws a plain border as a sunken 2-pixel edge.
    auto* frame = dynamic_cast<ControlFrame*>(w->Controls()[1].Outer);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Edges(), unsigned(ControlFrame::Sunken));
    // The edge takes its two pixels from each side of the control, so an outer size of 100 by 20
    // leaves 96 by 16 for the field.
    EXPECT_EQ(w->Controls()[1].Inner->geometry(), frame->rect().adjusted(2, 2, -2, -2));
    // A drop-down combo box is as high as its field, not its list.
    EXPECT_EQ(rect(2).height(), line + 8);
    EXPECT_EQ(rect(2).width(), u.ToPixelsX(100));
    // A list box shows whole items only, unless told otherwise.
    int inside = u.ToPixelsY(40) - 4;
    EXPECT_EQ(rect(3).height(), inside / line * line + 4);
    EXPECT_EQ(rect(4).height(), u.ToPixelsY(40));
    // A status bar spans the bottom of the dialog.
    EXPECT_EQ(rect(5).left(), 0);
    EXPECT_EQ(rect(5).width(), w->Client()->width());
    // QRect::bottom() is the last row inside the rectangle, hence the height minus one.
    EXPECT_EQ(rect(5).bottom(), w->Client()->height() - 1);
}

TEST_F(DialogRecreation, FrameAndCaptionByStyle) {
    struct Case {
        const char* Name;
        std::uint32_t Style, ExStyle;
        QPoint ClientAt;  // where the client area starts in the window
        int CaptionHeight;
    };
    // ClientAt is written as frame width plus caption. The client area starts one pixel further
    // down than the caption's height accounts for: 19 below the frame for a caption of 18, and 16
    // for the tool window's 15. A client edge adds 2 in both directions, and a child page has
    // neither frame nor caption.
    const Case cases[] = {
        {"modal frame and caption", 0x80C80080, 0, {3, 3 + 19}, 18},
        {"sizing frame and caption", 0x80CC0000, 0, {4, 4 + 19}, 18},
        {"tool window", 0x80C80000, 0x80, {3, 3 + 16}, 15},
        {"border only", 0x80800000, 0, {1, 1}, 0},
        {"client edge", 0x80C80080, 0x200, {3 + 2, 3 + 19 + 2}, 18},
        {"child page", 0x40000000, 0, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        DlgTemplate t;
        t.Style = c.Style | 0x40;
        t.ExStyle = c.ExStyle;
        t.Caption = "Caption";
        t.Cx = 100;
        t.Cy = 40;
        Bytes bytes = test::BuildClassicDialog(t);
        int stripped = 0;
        auto w = test::Recreate(bytes, false, stripped);
        ASSERT_TRUE(w) << c.Name;
        EXPECT_EQ(w->ClientRect().topLeft(), c.ClientAt) << c.Name;
        EXPECT_EQ(w->CaptionRect().height(), c.CaptionHeight) << c.Name;
        // The frame is as wide on the right and bottom as on the left.
        int frame = c.ClientAt.x();
        // bottom() + 1 already covers the top frame, caption and client area, so the frame is
        // added once here but twice in the width. For a modal frame and a client height h this is
        // 22 + h + 3.
        EXPECT_EQ(w->size(), QSize(w->ClientRect().width() + 2 * frame, w->ClientRect().bottom() + 1 + frame)) << c.Name;
        QImage shot = w->Snapshot();
        EXPECT_EQ(shot.size(), w->size()) << c.Name;
        if (c.CaptionHeight) {
            // The caption bar runs from the active caption's colour.
            QPoint at = w->CaptionRect().topLeft() + QPoint(0, 1);
            EXPECT_EQ(QColor(shot.pixel(at)), DialogLook::CaptionStart) << c.Name;
        }
    }
}

TEST_F(DialogRecreation, SnapshotsNeverReachTheScreen) {
    Bytes bytes = test::BuildClassicDialog(OneControl(test::Button(0x1)));
    int stripped = 0;
    auto w = test::Recreate(bytes, false, stripped);
    ASSERT_TRUE(w);
    QImage shot = w->Snapshot();
    EXPECT_FALSE(shot.isNull());
    // Checked after the snapshot, so the attribute must still be set then. With it Qt can treat
    // the widget as shown and lay it out without a window appearing.
    EXPECT_TRUE(w->testAttribute(Qt::WA_DontShowOnScreen));
}

TEST_F(DialogRecreation, IconsAndBitmapsComeFromTheSameFile) {
    test::PeBuilder pe = test::PictureFile();
    test::TempDir dir;
    std::string path = dir.Write("pictures.exe", pe.Build());
    // The order of these locals matters: they are destroyed in reverse, so the dialog goes before
    // the resources, and the resources before the image they were given a pointer to.
    tExeImage image(path);
    DialogResources resources(&image);
    DlgTemplate t = OneControl(Item(kStatic, 0x3, "", 10, 10, 20, 20));
    // A picture static names its resource in its text field, by number or by string. The item
    // helper sets a string, so the numbered icons replace it afterwards.
    t.Items[0].Text = std::uint32_t{1};                                      // icon #1
    t.Items.push_back(Item(kStatic, 0xE, "LOGO", 60, 10, 5, 5));            // bitmap by name
    t.Items.push_back(Item(kStatic, 0x3, "", 100, 10, 20, 20));             // an icon the file lacks
    t.Items[2].Text = std::uint32_t{99};
    Bytes bytes = test::BuildClassicDialog(t);
    int stripped = 0;
    auto w = test::Recreate(bytes, false, stripped, &resources);
    ASSERT_TRUE(w);
    EXPECT_EQ(stripped, 0);
    // The statics take their pictures' sizes.
    EXPECT_EQ(w->Controls()[0].Outer->size(), QSize(32, 32));
    EXPECT_EQ(w->Controls()[1].Outer->size(), QSize(16, 16));
    QImage shot = w->Snapshot();
    auto pixelIn = [&](int i) {
        // A control's geometry is relative to the client area, while the snapshot covers the whole
        // window, so the client's corner is added. The centre is sampled to stay clear of any
        // edges.
        QPoint at = w->ClientRect().topLeft() + w->Controls()[static_cast<std::size_t>(i)].Outer->geometry().center();
        return QColor(shot.pixel(at));
    };
    EXPECT_EQ(pixelIn(0), QColor(255, 0, 0));
    EXPECT_EQ(pixelIn(1), QColor(0, 255, 0));
    // A missing icon leaves an empty static, not a failed dialog.
    EXPECT_EQ(pixelIn(2), DialogLook::Face);
}

TEST_F(DialogRecreation, StrippingDropsControlsFromTheEnd) {
    DlgItem known = test::Button(0x0);
    DlgItem unknown = Item(std::string("NoSuchClass"), 0);
    struct Case {
        const char* Name;
        std::vector<DlgItem> Items;
        bool Created;
        int Stripped;
        std::size_t Controls;
    };
    // Creation is tried again with one control fewer until it succeeds. With known, unknown, known
    // the first try fails at the second item, and so does the try with two; only the first control
    // alone works, so 2 are stripped and 1 is left. With the unknown control first, no attempt
    // that still has a control can succeed and the dialog fails, whereas a template that is empty
    // from the start is created.
    const Case cases[] = {
        {"all known", {known, known, known}, true, 0, 3},
        {"last unknown", {known, known, unknown}, true, 1, 2},
        {"middle unknown", {known, unknown, known}, true, 2, 1},
        {"first unknown", {unknown, known, known}, false, 0, 0},
        {"no controls", {}, true, 0, 0},
    };
    for (const Case& c : cases) {
        DlgTemplate t;
        t.Items = c.Items;
        // The layouts are 0 classic, 1 extended and 2 16-bit. The flag given to Recreate has to
        // match the bytes, so it is true for layout 2 alone.
        for (int layout = 0; layout < 3; ++layout) {
            Bytes bytes = layout == 0   ? test::BuildClassicDialog(t)
                          : layout == 1 ? test::BuildExtendedDialog(t)
                                        : test::BuildWin16Dialog(t);
            int stripped = -1;
            auto w = test::Recreate(bytes, layout == 2, stripped);
            EXPECT_EQ(bool(w), c.Created) << c.Name << " layout " << layout;
            // A failed creation leaves no dialog to inspect, so the last two columns count only
            // for rows with Created set.
            if (!w) continue;
            EXPECT_EQ(stripped, c.Stripped) << c.Name << " layout " << layout;
            EXPECT_EQ(w->Controls().size(), c.Controls) << c.Name << " layout " << layout;
        }
    }
}

TEST_F(DialogRecreation, DamageAndMenusDecideLikeFailedCreations) {
    DlgTemplate t;
    t.Items = {test::Button(0x0), test::Button(0x0)};
    // A header that promises a third control that is not there: the
    // missing control is dropped like one that cannot be created.
    t.DeclaredCount = 3;
    Bytes promised = test::BuildClassicDialog(t);
    int stripped = 0;
    auto w = test::Recreate(promised, false, stripped);
    ASSERT_TRUE(w);
    EXPECT_EQ(stripped, 1);
    EXPECT_EQ(w->Controls().size(), 2u);
    // A damaged header: nothing to create.
    EXPECT_FALSE(test::Recreate(Bytes(promised.begin(), promised.begin() + 12), false, stripped));

    // A menu the file lacks makes every attempt fail.
    t.DeclaredCount.reset();
    t.Menu = std::uint32_t{10};
    Bytes withMenu = test::BuildClassicDialog(t);
    // Dropping controls does not help here, because the menu belongs to the dialog and is missing
    // however few controls are left. No resources are passed, so there is nowhere to find it.
    EXPECT_FALSE(test::Recreate(withMenu, false, stripped));
    // With the menu in the file the dialog gets a menu bar.
    test::PeBuilder pe;
    // The number 10 has to equal t.Menu, which is how the dialog finds its menu.
    pe.Add(std::uint32_t{4}, std::uint32_t{10}, test::MakeMenu({{0x10, 0, "&File"}, {0x80, 1, "E&xit"}, {0x80, 2, "&Help"}}));
    test::TempDir dir;
    tExeImage image(dir.Write("menu.exe", pe.Build()));
    DialogResources resources(&image);
    // The same bytes as in the failed attempt; only the resources are new, so they alone make the
    // difference.
    auto withBar = test::Recreate(withMenu, false, stripped, &resources);
    ASSERT_TRUE(withBar);
    EXPECT_EQ(withBar->MenuRect().height(), 19);
    // From the top: a 3-pixel frame, 19 for the caption and 19 for the menu bar, so the client
    // area starts at 41.
    EXPECT_EQ(withBar->ClientRect().top(), 3 + 19 + 19);
}

TEST_F(DialogRecreation, HostileControlCountsAreCapped) {
    DlgTemplate t;
    DlgItem dot = Item(kStatic, 0x4, "", 0, 0, 1, 1);
    // Six more than the limit. The surplus is counted as stripped, so a capped dialog reports its
    // loss in the same way as one with unknown controls.
    t.Items.assign(DialogWindow::kMaxControls + 6, dot);
    Bytes bytes = test::BuildClassicDialog(t);
    int stripped = 0;
    auto w = test::Recreate(bytes, false, stripped);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Controls().size(), DialogWindow::kMaxControls);
    EXPECT_EQ(stripped, 6);
    // A size far beyond any screen is limited.
    DlgTemplate huge;
    huge.Cx = 32000;
    huge.Cy = 32000;
    auto big = test::Recreate(test::BuildClassicDialog(huge), false, stripped);
    ASSERT_TRUE(big);
    // Each side is limited on its own, and the limit applies to the client area, so the window
    // itself is larger by its frame.
    EXPECT_EQ(big->ClientRect().size(), QSize(DialogWindow::kMaxSide, DialogWindow::kMaxSide));
}

TEST_F(DialogRecreation, SixteenBitDialogsKeepTheirFlatLook) {
    // The same border style that gives a 32-bit edit control a sunken edge of 2 pixels. In the
    // 16-bit layout it must give a plain outline of 1 pixel, so the field inside loses only one
    // pixel on each side.
    DlgTemplate t = OneControl(Item(kEdit, 0x00800000, "", 7, 7, 60, 12));
    Bytes bytes = test::BuildWin16Dialog(t);
    int stripped = 0;
    auto w = test::Recreate(bytes, true, stripped);
    ASSERT_TRUE(w);
    auto* frame = dynamic_cast<ControlFrame*>(w->Controls()[0].Outer);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Edges(), unsigned(ControlFrame::Outline));
    EXPECT_EQ(w->Controls()[0].Inner->geometry(), frame->rect().adjusted(1, 1, -1, -1));
    // The template does not ask for bold; the weight comes with the 16-bit look.
    EXPECT_TRUE(w->font().bold());
}

TEST_F(DialogRecreation, LiveDialogBehaviour) {
    DlgTemplate t;
    t.Cx = 200;
    t.Cy = 100;
    // The bit 0x00020000 starts a new group of radio buttons, and the buttons after it belong to
    // that group until the next one that carries it. So A and B exclude each other while C stands
    // alone.
    DlgItem first = Item(kButton, 0x00020009, "A", 7, 7, 50, 10, 11);  // starts a group
    DlgItem second = Item(kButton, 0x9, "B", 7, 20, 50, 10, 12);
    DlgItem other = Item(kButton, 0x00020009, "C", 7, 33, 50, 10, 13);  // a group of its own
    DlgItem buddy = Item(kEdit, 0x00800000, "", 70, 7, 50, 14, 20);
    // The up-down control's own position of 0, 0 does not count. With an automatic buddy it
    // attaches itself to the control before it in the template, so it has to follow the edit
    // control directly.
    DlgItem updown = Item(std::string("msctls_updown32"), 0x14, "", 0, 0, 11, 14, 21);  // auto buddy, right
    DlgItem cancel = Item(kButton, 0x0, "Cancel", 140, 80, 50, 14, 2);
    t.Items = {first, second, other, buddy, updown, cancel};
    Bytes bytes = test::BuildClassicDialog(t);
    int stripped = 0;
    auto w = test::Recreate(bytes, false, stripped);
    ASSERT_TRUE(w);
    auto button = [&](int i) { return qobject_cast<QAbstractButton*>(w->Controls()[static_cast<std::size_t>(i)].Inner); };
    // Clicking B clears A, as they share a group. Clicking C afterwards must leave B checked,
    // which would fail if all three formed one group.
    button(0)->click();
    button(1)->click();
    button(2)->click();
    EXPECT_FALSE(button(0)->isChecked());
    EXPECT_TRUE(button(1)->isChecked());
    EXPECT_TRUE(button(2)->isChecked());
    // The up-down control takes the right end of its buddy's rectangle.
    QRect edit = w->Controls()[3].Outer->geometry();
    QRect arrows = w->Controls()[4].Outer->geometry();
    // The edit control has already been narrowed to make room, so its present geometry cannot
    // serve as the reference; the original rectangle is worked out again from the template.
    QRect original = ControlFactory::TemplateRect(w->Template().Controls[3], w->Units());
    EXPECT_EQ(arrows.right(), original.right());
    EXPECT_EQ(arrows.top(), original.top());
    EXPECT_EQ(arrows.height(), original.height());
    // right() is the last column inside a rectangle, so the two controls touch without a gap or an
    // overlap. If the arrows covered columns 164 to 179, the edit control would end at 163.
    EXPECT_EQ(edit.right() + 1, arrows.left());
    // Cancel closes the dialog.
    w->setAttribute(Qt::WA_DontShowOnScreen);
    w->show();
    // Index 5 is the button with id 2, the cancel id of Windows dialogs. Closing hides the window
    // at once, so the result can be checked without delivering any pending events.
    button(5)->click();
    EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace trovex
