// Small fixtures shared by the dialog tests: controls of every kind, solid
// pictures for icon and bitmap statics, and an executable that holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/DialogResources.h"
#include "dialogs/DialogWindow.h"
#include "tests/support/DialogBuilder.h"
#include "tests/support/DibBuilder.h"
#include "tests/support/ExeBuilder.h"

namespace trovex::test {

// Window and control styles the fixtures use.
inline constexpr std::uint32_t kPopupDialog = 0x80C800C0;  // pop-up, caption, system menu, modal frame, font
inline constexpr std::uint32_t kChild = 0x50000000;         // visible child

inline DlgItem Item(ResName cls, std::uint32_t style, std::string text = "", std::int16_t x = 0, std::int16_t y = 0,
                    std::int16_t cx = 40, std::int16_t cy = 14, std::uint32_t id = 100) {
    DlgItem c;
    c.Class = std::move(cls);
    c.Style = kChild | style;
    c.Text = std::move(text);
    c.X = x;
    c.Y = y;
    c.Cx = cx;
    c.Cy = cy;
    c.Id = id;
    return c;
}

inline DlgItem Button(std::uint32_t style, std::string text = "OK", std::uint32_t id = 1) {
    return Item(std::uint32_t{0x80}, style, std::move(text), 7, 7, 50, 14, id);
}

// A 24-bit DIB of one colour (0xRRGGBB); with `iconMask` the height counts
// an all-opaque AND mask too, as icon images store it.
inline Bytes SolidDib(int width, int height, std::uint32_t rgb, bool iconMask) {
    DibParts parts;
    parts.width = width;
    parts.height = iconMask ? 2 * height : height;
    parts.bitsPerPixel = 24;
    int stride = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            parts.bits.push_back(static_cast<std::uint8_t>(rgb));
            parts.bits.push_back(static_cast<std::uint8_t>(rgb >> 8));
            parts.bits.push_back(static_cast<std::uint8_t>(rgb >> 16));
        }
        parts.bits.resize(parts.bits.size() + static_cast<std::size_t>(stride - width * 3), 0);
    }
    if (iconMask) parts.bits.resize(parts.bits.size() + static_cast<std::size_t>((width + 31) / 32 * 4 * height), 0);
    return MakeDib(parts);
}

// A PE file with a red 32 x 32 icon (group 1, image 1) and a green 16 x 16
// bitmap named LOGO, plus the given dialogs.
inline PeBuilder PictureFile() {
    PeBuilder pe;
    Bytes icon = SolidDib(32, 32, 0xFF0000, true);
    pe.Add(std::uint32_t{3}, std::uint32_t{1}, icon);
    pe.Add(std::uint32_t{14}, std::uint32_t{1},
           MakeGroup(1, {{32, 32, 0, 24, static_cast<std::uint32_t>(icon.size()), 1}}));
    pe.Add(std::uint32_t{2}, std::string("LOGO"), SolidDib(16, 16, 0x00FF00, false));
    return pe;
}

inline std::unique_ptr<DialogWindow> Recreate(const Bytes& bytes, bool win16, int& stripped,
                                              DialogResources* resources = nullptr) {
    DialogResources none(nullptr);
    return DialogWindow::Recreate(ByteView(bytes.data(), bytes.size()), win16, resources ? *resources : none,
                                  stripped);
}

}  // namespace trovex::test
