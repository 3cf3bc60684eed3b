// Reading dialog templates: the three layouts field by field, creation data
// and alignment, and templates that are cut short or malformed.
#include <gtest/gtest.h>

#include "exeimage/DialogTemplate.h"
#include "exeimage/ExeImage.h"
#include "tests/support/DialogBuilder.h"

namespace trovex {
namespace {

using test::Bytes;
using test::DlgItem;
using test::DlgTemplate;

// Every strict or lenient parse in these tests reads its bytes through a pointer and a length, so
// a cut template can be made from a whole one just by passing a shorter length.
ByteView View(const Bytes& b) { return ByteView(b.data(), b.size()); }

// One template shared by the tests, which change a copy where they need something else. Its four
// controls mix numbered and named classes, numbered, string and unset texts, and creation data.
// The values are repeated as literals in ExpectSampleControls and in the layout tests, so a change
// here has to be made there too.
DlgTemplate Sample() {
    DlgTemplate t;
    t.Style = 0x80C800C0;  // pop-up, caption, system menu, modal frame, font
    t.ExStyle = 0x00000400;
    t.X = 12;
    // Negative on purpose: read as an unsigned 16-bit value, -3 would come back as 65533.
    t.Y = -3;
    t.Cx = 220;
    t.Cy = 90;
    t.Menu = std::uint32_t{10};
    t.Class = std::string("MyDialogClass");
    t.Caption = "Über Demo";
    t.PointSize = 9;
    t.Weight = 700;
    t.Italic = true;
    t.Font = "Tahoma";
    DlgItem icon;
    icon.Class = std::uint32_t{0x82};
    icon.Style = 0x50000003;
    // A number in place of a string. The reader must report it through IsOrdinal and Ordinal, not
    // as the text "1".
    icon.Text = std::uint32_t{1};
    icon.X = 10;
    icon.Y = 10;
    icon.Cx = 20;
    icon.Cy = 20;
    icon.Id = 0xFFFF;
    DlgItem button;
    button.Class = std::uint32_t{0x80};
    button.Style = 0x50010001;
    button.Text = std::string("OK");
    button.X = 110;
    button.Y = 66;
    button.Cx = 50;
    button.Cy = 14;
    button.Id = 1;
    // Only the extended layout stores a help id for a control, so the other two layouts are
    // expected to give 0.
    button.HelpId = 77;
    // An odd-length text puts the next control off its 4-byte boundary.
    DlgItem named;
    named.Class = std::string("SysListView32");
    named.Text = std::string("abc");
    named.Id = 300;
    named.CreationData = {1, 2, 3, 4};
    DlgItem last;
    last.Class = std::uint32_t{0x81};
    last.Id = 301;
    // The order matters, because the checks find the controls by index.
    t.Items = {icon, button, named, last};
    return t;
}

// Checks what the three layouts have in common; `extended` decides only whether the button's help
// id is 77 or 0. The ASSERT on the count protects the indexing below it, but it leaves just this
// helper: the calling test carries on after a failure here.
void ExpectSampleControls(const DialogTemplate& d, bool extended) {
    ASSERT_EQ(d.Controls.size(), 4u);
    const DialogControl& icon = d.Controls[0];
    EXPECT_TRUE(icon.Class.IsOrdinal);
    EXPECT_EQ(icon.Class.Ordinal, 0x82);
    EXPECT_EQ(icon.Style, 0x50000003u);
    EXPECT_TRUE(icon.Text.IsOrdinal);
    EXPECT_EQ(icon.Text.Ordinal, 1);
    EXPECT_EQ(icon.Cx, 20);
    const DialogControl& ok = d.Controls[1];
    EXPECT_EQ(ok.Text.Text, "OK");
    EXPECT_EQ(ok.Id, 1u);
    EXPECT_EQ(ok.X, 110);
    EXPECT_EQ(ok.Cy, 14);
    EXPECT_EQ(ok.HelpId, extended ? 77u : 0u);
    const DialogControl& named = d.Controls[2];
    EXPECT_FALSE(named.Class.IsOrdinal);
    EXPECT_EQ(named.Class.Text, "SysListView32");
    EXPECT_EQ(named.Text.Text, "abc");
    EXPECT_EQ(named.Id, 300u);
    // The four bytes come back alone, without the size field stored in front of them.
    EXPECT_EQ(named.CreationData, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(d.Controls[3].Class.Ordinal, 0x81);
    EXPECT_EQ(d.Controls[3].Id, 301u);
}

TEST(DialogTemplate, ClassicLayout) {
    Bytes b = test::BuildClassicDialog(Sample());
    // The flag only says whether the template is a 16-bit one. Classic and extended templates are
    // both read with false, and the parser tells them apart from the bytes.
    DialogTemplate d = ParseDialogTemplate(View(b), false);
    EXPECT_EQ(d.Layout, DialogLayout::Classic);
    EXPECT_EQ(d.Style, 0x80C800C0u);
    EXPECT_EQ(d.ExStyle, 0x400u);
    // This is the count the header declares, while Controls holds what was really read. The two
    // differ when a damaged template is read leniently.
    EXPECT_EQ(d.ControlCount, 4);
    EXPECT_EQ(d.X, 12);
    EXPECT_EQ(d.Y, -3);
    EXPECT_EQ(d.Cx, 220);
    EXPECT_EQ(d.Cy, 90);
    EXPECT_TRUE(d.Menu.IsOrdinal);
    EXPECT_EQ(d.Menu.Ordinal, 10);
    EXPECT_EQ(d.Class.Text, "MyDialogClass");
    EXPECT_EQ(d.Caption, "Über Demo");
    EXPECT_TRUE(d.HasFont);
    EXPECT_EQ(d.PointSize, 9);
    EXPECT_EQ(d.FontName, "Tahoma");
    // Weight and slant exist only in the extended layout.
    EXPECT_EQ(d.Weight, 0);
    EXPECT_FALSE(d.Italic);
    ExpectSampleControls(d, false);
    EXPECT_TRUE(d.Damage.empty());
}

TEST(DialogTemplate, ExtendedLayout) {
    DlgTemplate t = Sample();
    t.HelpId = 4242;
    Bytes b = test::BuildExtendedDialog(t);
    DialogTemplate d = ParseDialogTemplate(View(b), false);
    EXPECT_EQ(d.Layout, DialogLayout::Extended);
    EXPECT_EQ(d.HelpId, 4242u);
    EXPECT_EQ(d.Style, 0x80C800C0u);
    EXPECT_EQ(d.ExStyle, 0x400u);
    EXPECT_EQ(d.ControlCount, 4);
    EXPECT_EQ(d.Caption, "Über Demo");
    EXPECT_EQ(d.PointSize, 9);
    EXPECT_EQ(d.Weight, 700);
    EXPECT_TRUE(d.Italic);
    // Sample sets no charset, so the 1 is what the test builder supplies by default.
    EXPECT_EQ(d.Charset, 1);
    EXPECT_EQ(d.FontName, "Tahoma");
    ExpectSampleControls(d, true);
}

TEST(DialogTemplate, Win16Layout) {
    DlgTemplate t = Sample();
    // The escape ends after C4 because "n" is not a hex digit. The single CP1252 byte must come
    // back as UTF-8, which the expected caption below is written in.
    t.Caption = "\xC4nderung";  // CP1252 Ä
    // A named menu and an empty class replace the number and the string of Sample, so this test
    // covers the forms the classic test leaves out.
    t.Menu = std::string("MAINMENU");
    t.Class = std::string();
    t.Font = "Helv";
    Bytes b = test::BuildWin16Dialog(t);
    DialogTemplate d = ParseDialogTemplate(View(b), true);
    EXPECT_EQ(d.Layout, DialogLayout::Win16);
    EXPECT_EQ(d.Style, 0x80C800C0u);
    EXPECT_EQ(d.ControlCount, 4);
    EXPECT_EQ(d.Cx, 220);
    EXPECT_FALSE(d.Menu.IsOrdinal);
    EXPECT_EQ(d.Menu.Text, "MAINMENU");
    EXPECT_TRUE(d.Class.Empty());
    EXPECT_EQ(d.Caption, "Änderung");
    EXPECT_EQ(d.PointSize, 9);
    EXPECT_EQ(d.FontName, "Helv");
    ExpectSampleControls(d, false);
}

TEST(DialogTemplate, NoFontWithoutTheSetFontStyle) {
    DlgTemplate t = Sample();
    // Clears the font bit, turning 0x80C800C0 into 0x80C80080. The face and size stay set in the
    // template, so the style alone decides.
    t.Style &= ~0x40u;
    t.Items.resize(1);
    for (bool win16 : {false, true}) {
        Bytes b = win16 ? test::BuildWin16Dialog(t) : test::BuildClassicDialog(t);
        DialogTemplate d = ParseDialogTemplate(View(b), win16);
        EXPECT_FALSE(d.HasFont);
        EXPECT_TRUE(d.FontName.empty());
        ASSERT_EQ(d.Controls.size(), 1u);
        // A reader that took font fields which are not there would start the control at the wrong
        // place, so a correct text also shows that the header ended where it should.
        EXPECT_EQ(d.Controls[0].Text.Ordinal, 1);
    }
}

TEST(DialogTemplate, DamagedTemplatesRaiseAnError) {
    // The three templates are named variables because the loop below takes their addresses.
    Bytes classic = test::BuildClassicDialog(Sample());
    Bytes extended = test::BuildExtendedDialog(Sample());
    Bytes win16 = test::BuildWin16Dialog(Sample());
    // Every cut through a template leaves it damaged: the last control
    // always ends at the last byte.
    for (auto [bytes, is16] : {std::pair{&classic, false}, std::pair{&extended, false}, std::pair{&win16, true}}) {
        // Starts at 0, so empty input must raise the error as well.
        for (std::size_t n = 0; n < bytes->size(); ++n) {
            ByteView cut(bytes->data(), n);
            EXPECT_THROW(ParseDialogTemplate(cut, is16), eExeError) << "cut at " << n;
        }
        // The uncut bytes must parse, which proves that the errors above come from the cut and not
        // from the sample.
        EXPECT_NO_THROW(ParseDialogTemplate(View(*bytes), is16));
    }
    // A header that promises more controls than follow.
    DlgTemplate t = Sample();
    // Sample has four controls, so reading the fifth runs past the end.
    t.DeclaredCount = 5;
    EXPECT_THROW(ParseDialogTemplate(View(test::BuildClassicDialog(t)), false), eExeError);
    // The extended layout's signature with an unknown version.
    Bytes v2 = extended;
    // The version is a little-endian word at the very start, so this changes it from 1 to 2 and
    // leaves the signature in the next word alone.
    v2[0] = 2;
    EXPECT_THROW(ParseDialogTemplate(View(v2), false), eExeError);
    // Classic creation data whose size cannot include its own count word.
    DlgTemplate odd;
    odd.Items.resize(1);
    Bytes oddBytes = test::BuildClassicDialog(odd);
    // The only control has no creation data, so the template ends in a zero count word and this
    // sets its low byte. A classic count includes its own two bytes: four bytes of data are stored
    // as 6, zero means none, and 1 is impossible.
    oddBytes[oddBytes.size() - 2] = 1;
    EXPECT_THROW(ParseDialogTemplate(View(oddBytes), false), eExeError);
}

// The lenient reader reports damage among the controls in Damage instead of throwing. Six controls
// are declared and four exist, so the fifth, counted from 1, is the one named. The last check cuts
// the template at 20 bytes, inside the 26-byte fixed part of the extended header, where there is
// nothing useful to keep.
TEST(DialogTemplate, LenientReadingKeepsTheControlsBeforeTheDamage) {
    DlgTemplate t = Sample();
    t.DeclaredCount = 6;
    Bytes b = test::BuildExtendedDialog(t);
    DialogTemplate d = ParseDialogTemplatePrefix(View(b), false);
    EXPECT_EQ(d.ControlCount, 6);
    ASSERT_EQ(d.Controls.size(), 4u);
    EXPECT_EQ(d.Controls[3].Id, 301u);
    EXPECT_NE(d.Damage.find("Control 5 of 6"), std::string::npos) << d.Damage;
    // A damaged header is still an error.
    EXPECT_THROW(ParseDialogTemplatePrefix(ByteView(b.data(), 20), false), eExeError);
}

}  // namespace
}  // namespace trovex
