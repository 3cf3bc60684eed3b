/*
 * Builds six monochrome cursors from character art and simple rectangles. Each starts as a
 * transparent 32 x 32 Grid, is stamped with art or filled and outlined, and then becomes a 1-bit
 * image with a separate transparency list. Cells hold the same three characters as the art until
 * that last step, so stamping, outlining and mirroring need no knowledge of palettes or masks.
 */
#include <array>
#include <string_view>

#include "Artwork.h"

namespace trovex::sample {

namespace {

// Cursor pictures as character grids: 'X' black, 'o' white, '.' the
// background showing through.
using Art = std::vector<std::string_view>;

// clang-format off
const Art kArrow = {
    "X...........",
    "XX..........",
    "XoX.........",
    "XooX........",
    "XoooX.......",
    "XooooX......",
    "XoooooX.....",
    "XooooooX....",
    "XoooooooX...",
    "XooooooooX..",
    "XoooooXXXXX.",
    "XooXooX.....",
    "XoX.XooX....",
    "XX..XooX....",
    "X....XooX...",
    ".....XooX...",
    "......XX....",
};

const Art kPage = {
    "XXXXXXXX...",
    "XooooooXX..",
    "XooooooXoX.",
    "XooooooXXXX",
    "XoooooooooX",
    "XoXXXXXXooX",
    "XoooooooooX",
    "XoXXXXXXXoX",
    "XoooooooooX",
    "XoXXXXXoooX",
    "XoooooooooX",
    "XXXXXXXXXXX",
};

// Left blank because the multiple-drag cursor lays kPage over its lower left part.
const Art kSheet = {
    "XXXXXXXXXXX",
    "XoooooooooX",
    "XoooooooooX",
    "XoooooooooX",
    "XoooooooooX",
    "XoooooooooX",
    "XoooooooooX",
    "XoooooooooX",
    "XoooooooooX",
    "XoooooooooX",
    "XoooooooooX",
    "XXXXXXXXXXX",
};

const Art kHourglass = {
    "XXXXXXXXXXX",
    "XoooooooooX",
    ".XoooooooX.",
    ".XoXXXXXoX.",
    "..XoXXXoX..",
    "...XoXoX...",
    "....XoX....",
    "...XoooX...",
    "..XoooooX..",
    ".XoooXoooX.",
    ".XooXXXooX.",
    "XoXXXXXXXoX",
    "XXXXXXXXXXX",
};

const Art kHand = {
    ".....XX.........",
    "....XooX........",
    "....XooX........",
    "....XooX........",
    "....XooX........",
    "....XooXXX......",
    "....XooXooXXX...",
    "....XooXooXooXX.",
    ".XX.XooXooXooXoX",
    "XooXXooooooooooX",
    "XoooXooooooooooX",
    ".XooXooooooooooX",
    "..XoooooooooooX.",
    "..XoooooooooooX.",
    "...XooooooooooX.",
    "...XoooooooooX..",
    "....XooooooooX..",
    "....XooooooooX..",
    ".....XooooooX...",
    ".....XXXXXXXX...",
};
// clang-format on

class Grid {
public:
    // Every cell must start as the background character, since Stamp writes only the others.
    Grid() { cells_.fill('.'); }

    // Later art covers earlier art except where it is transparent.
    void Stamp(const Art& art, int left, int top) {
        // Each row is read to its own length. The position is not checked here, so the
        // non-transparent cells must land within the 32 x 32 grid.
        for (std::size_t row = 0; row < art.size(); ++row)
            for (std::size_t col = 0; col < art[row].size(); ++col)
                if (art[row][col] != '.')
                    At(left + static_cast<int>(col), top + static_cast<int>(row)) = art[row][col];
    }
    // The right and bottom ends are exclusive: 14 to 15 fills column 14 alone.
    void FillWhite(int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) At(x, y) = 'o';
    }
    // A black outline around every white area.
    void Outline() {
        Grid before = *this;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Only background cells can turn black, so white areas keep their size and
                // existing black stays. All eight neighbours count, which closes the outline at
                // corners too.
                if (before.Get(x, y) != '.') continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (before.Get(x + dx, y + dy) == 'o') At(x, y) = 'X';
            }
    }
    // The same picture mirrored along the main diagonal.
    Grid Transposed() const {
        Grid out;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) out.At(y, x) = Get(x, y);
        return out;
    }
    IndexedImage Image() const {
        IndexedImage image;
        image.Width = image.Height = kSize;
        image.Bits = 1;
        image.Palette = {0x000000, 0xFFFFFF};
        for (char c : cells_) {
            // Transparent cells get index 0, black, as well as their mark in Transparent: where
            // the mask keeps the screen, black colour bits leave it unchanged.
            image.Pixels.push_back(c == 'o' ? 1 : 0);
            image.Transparent.push_back(c == '.' ? 1 : 0);
        }
        return image;
    }

private:
    static constexpr int kSize = 32;
    char& At(int x, int y) { return cells_[static_cast<std::size_t>(y) * kSize + x]; }
    // Reads beyond the edge count as background, so Outline can look at the neighbours of border
    // cells without a special case. At has no such check.
    char Get(int x, int y) const {
        return x < 0 || y < 0 || x >= kSize || y >= kSize ? '.'
                                                          : cells_[static_cast<std::size_t>(y) * kSize + x];
    }
    std::array<char, kSize * kSize> cells_;
};

// Two parallel bars with an arrow pointing away from each: the cursor over a
// splitter that moves sideways.
Grid SplitSideways() {
    Grid g;
    // The bars fill columns 14 and 16. Column 15 stays empty until Outline turns it black, which
    // is what separates them.
    g.FillWhite(14, 6, 15, 25);
    g.FillWhite(16, 6, 17, 25);
    g.FillWhite(4, 14, 13, 17);
    g.FillWhite(19, 14, 28, 17);
    // Each step moves one column inwards and grows by a row at both ends: k = 0 fills only row 15
    // of columns 1 and 29, k = 4 fills rows 11 to 19 of columns 5 and 25. The tips leave room for
    // the outline at columns 0 and 30.
    for (int k = 0; k < 5; ++k) {
        g.FillWhite(1 + k, 15 - k, 2 + k, 16 + k);
        g.FillWhite(29 - k, 15 - k, 30 - k, 16 + k);
    }
    g.Outline();
    return g;
}

}  // namespace

std::vector<CursorImage> DrawCursors() {
    std::vector<CursorImage> out;
    Grid drag;
    drag.Stamp(kArrow, 0, 0);
    drag.Stamp(kPage, 9, 17);
    Grid multiDrag;
    multiDrag.Stamp(kArrow, 0, 0);
    // The sheet goes before the page, so the page covers it where they overlap, in columns 13 to
    // 19 and rows 18 to 25.
    multiDrag.Stamp(kSheet, 13, 14);
    multiDrag.Stamp(kPage, 9, 18);
    Grid wait;
    wait.Stamp(kArrow, 0, 0);
    wait.Stamp(kHourglass, 11, 12);
    Grid hand;
    hand.Stamp(kHand, 8, 4);
    Grid sideways = SplitSideways();
    Grid upDown = sideways.Transposed();

    out.push_back({32762, 0, 0, wait.Image()});
    // The point 13, 4 is the fingertip: kHand is stamped at 8, 4 and its top row has its first
    // black cell in column 5.
    out.push_back({32763, 13, 4, hand.Image()});
    // The point 15, 15 lies on the main diagonal, so mirroring leaves it in place and both
    // splitter cursors share it.
    out.push_back({32764, 15, 15, upDown.Image()});
    out.push_back({32765, 15, 15, sideways.Image()});
    out.push_back({32766, 0, 0, multiDrag.Image()});
    out.push_back({32767, 0, 0, drag.Image()});
    return out;
}

}  // namespace trovex::sample
