// Dialog units: templates give positions and sizes in units of a quarter of
// the dialog font's average character width and an eighth of its height.
// The arithmetic here is the dialog manager's, kept apart from Qt so that it
// can be checked on its own.
#pragma once

namespace trovex {

// a * b / c rounded to the nearest integer, halves away from zero, computed
// without overflow; -1 when c is 0 (the system's MulDiv).
int MulDiv(int a, int b, int c);

struct DialogUnits {
    // Average character width and character height of the dialog's font.
    // The defaults are those of the system font, used when a template names
    // no font.
    int BaseX = 8;
    int BaseY = 16;

    int ToPixelsX(int units) const { return MulDiv(units, BaseX, 4); }
    int ToPixelsY(int units) const { return MulDiv(units, BaseY, 8); }

    // From the width of the 52 letters A-Z a-z set in the font and the
    // font's height: the average width is that width over 26, plus one,
    // halved (a rounded division by 52).
    static DialogUnits FromFontMetrics(int alphabetWidth, int height);
};

// The font height in pixels for a point size on a 96-dot-per-inch screen, the
// resolution the dialog manager's pictures are drawn for.
int PointsToPixels(int points);

}  // namespace trovex
