// The pictures Specimo carries. Every one is drawn here from shapes and
// gradients, so the sample holds nothing that was not made for it.
#pragma once

#include <cstdint>
#include <vector>

#include "IndexedImage.h"
#include "platform/Pixmap.h"

namespace trovex::sample {

// A sunset over the sea with hills, a palm island and a boat, drawn for any
// size; the composition keeps its centre when the width changes.
Pixmap DrawLandscape(int width, int height);

// 88 x 32 banner with the program's name on a glossy gradient.
IndexedImage DrawBanner();

// 35 x 36 cut gem on the face colour of windows.
IndexedImage DrawGemBitmap();

// The images of the icon groups.
IndexedImage DrawMagnifierIcon();          // 32 x 32, 256 colours
IndexedImage DrawFramedPictureIcon();      // 32 x 32, 256 colours
std::vector<IndexedImage> DrawGemIcons();  // 32, 16, 48 in 16 colours, then in 256
IndexedImage DrawChestIcon();              // 32 x 32, 16 colours

struct CursorImage {
    int Id;
    int HotX, HotY;
    IndexedImage Image;  // 32 x 32, 1 bit per pixel, with mask
};
std::vector<CursorImage> DrawCursors();

// 50 frames, 65 x 64, one bounce loop of a ball under drifting clouds.
std::vector<IndexedImage> DrawClipFrames();

}  // namespace trovex::sample
