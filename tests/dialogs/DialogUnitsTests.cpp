// Dialog units: the rounding of the system's MulDiv, base units from font
// metrics, and the units of the fonts templates name most.
#include <gtest/gtest.h>

#include <QFontDatabase>

#include "QtTestApp.h"
#include "dialogs/DialogFonts.h"
#include "dialogs/DialogUnits.h"
#include "exeimage/DialogTemplate.h"

namespace trovex {
namespace {

TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    const Case cases[] = {
        {7, 6, 4, 11},      // 10.5 -> 11
        {5, 6, 4, 8},       // 7.5 -> 8
        {3, 6, 4, 5},       // 4.5 -> 5
        {1, 13, 8, 2},      // 1.625 -> 2
        {14, 13, 8, 23},    // 22.75 -> 23
        {4, 13, 8, 7},      // 6.5 -> 7
        {-7, 6, 4, -11},    // -10.5 -> -11
        {7, -6, 4, -11},
        {7, 6, -4, -11},
        {-7, -6, -4, -11},
        {0, 6, 4, 0},
        {8, 96, 72, 11},    // 8 points at 96 dpi: 10.67 -> 11
        {10, 96, 72, 13},
        {0x7FFFFFFF, 2, 2, 0x7FFFFFFF},  // no overflow in the product
        {5, 5, 0, -1},      // division by zero
        {0x7FFFFFFF, 4, 1, -1},  // result out of range
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(DialogUnits, PixelsFromDialogUnits) {
    // MS Sans Serif 8: 6 by 13.
    DialogUnits u = DialogUnits::FromFontMetrics(323, 13);
    EXPECT_EQ(u.BaseX, 6);
    EXPECT_EQ(u.BaseY, 13);
    EXPECT_EQ(u.ToPixelsX(50), 75);
    EXPECT_EQ(u.ToPixelsY(14), 23);
    EXPECT_EQ(u.ToPixelsX(7), 11);
    EXPECT_EQ(u.ToPixelsY(7), 11);  // 11.375
    EXPECT_EQ(u.ToPixelsY(-4), -7);  // -6.5
    // The average width is the 52 letters' width over 26, plus one, halved.
    EXPECT_EQ(DialogUnits::FromFontMetrics(311, 13).BaseX, 6);   // 311/26 = 11 -> 6
    EXPECT_EQ(DialogUnits::FromFontMetrics(312, 13).BaseX, 6);   // 12 -> 6
    EXPECT_EQ(DialogUnits::FromFontMetrics(338, 13).BaseX, 7);   // 13 -> 7
    // A font without letters falls back to the system font's units.
    DialogUnits none = DialogUnits::FromFontMetrics(0, 0);
    EXPECT_EQ(none.BaseX, 8);
    EXPECT_EQ(none.BaseY, 16);
}

TEST(DialogUnits, UnitsOfTheCommonDialogFonts) {
    test::TestApp();
    DialogFonts::Ensure();
    if (!QFontDatabase::hasFamily("MS Sans Serif") || !QFontDatabase::hasFamily("Tahoma"))
        GTEST_SKIP() << "the Windows dialog faces (fonts-wine) are not installed";
    struct Case {
        const char* Face;
        int Points;
        int BaseX, BaseY;
    };
    // The figures the dialog manager gets for these fonts on a 96-dpi
    // screen.
    const Case cases[] = {
        {"MS Shell Dlg", 8, 6, 13},
        {"MS Sans Serif", 8, 6, 13},
        {"MS Shell Dlg 2", 8, 6, 13},
        {"Tahoma", 8, 6, 13},
    };
    for (const Case& c : cases) {
        DialogTemplate t;
        t.HasFont = true;
        t.PointSize = static_cast<std::uint16_t>(c.Points);
        t.FontName = c.Face;
        DialogUnits u = DialogFonts::Units(DialogFonts::TemplateFont(t));
        EXPECT_EQ(u.BaseX, c.BaseX) << c.Face;
        EXPECT_EQ(u.BaseY, c.BaseY) << c.Face;
    }
    // Without a font the system font's units apply.
    DialogUnits system = DialogFonts::Units(DialogFonts::TemplateFont(DialogTemplate{}));
    EXPECT_EQ(system.BaseX, 8);
    EXPECT_EQ(system.BaseY, 16);
}

}  // namespace
}  // namespace trovex
