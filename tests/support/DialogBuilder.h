// Dialog templates built field by field for tests, in the three layouts:
// classic and extended (32-bit files) and 16-bit (NE files).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ExeBuilder.h"

namespace trovex::test {

struct DlgItem {
    // A visible child by default.
    std::uint32_t Style = 0x50000000;
    std::uint32_t ExStyle = 0;
    std::uint32_t HelpId = 0;
    std::int16_t X = 0, Y = 0, Cx = 10, Cy = 10;
    std::uint32_t Id = 0;
    // A number is a standard class's atom (0x80 button ...), a string a
    // class name.
    ResName Class = std::uint32_t{0x80};
    // A number is a resource ordinal, a string the text.
    ResName Text = std::string();
    Bytes CreationData;
};

struct DlgTemplate {
    // A pop-up with caption, system menu and a font by default.
    std::uint32_t Style = 0x80C80040;
    std::uint32_t ExStyle = 0;
    std::uint32_t HelpId = 0;
    std::int16_t X = 0, Y = 0, Cx = 100, Cy = 50;
    // Empty string: none.
    ResName Menu = std::string();
    ResName Class = std::string();
    std::string Caption;
    std::uint16_t PointSize = 8;
    std::uint16_t Weight = 400;
    bool Italic = false;
    std::uint8_t Charset = 1;
    std::string Font = "MS Shell Dlg";
    std::vector<DlgItem> Items;
    // The control count written into the header, when it should differ
    // from the number of items.
    std::optional<std::uint16_t> DeclaredCount;
};

Bytes BuildClassicDialog(const DlgTemplate& t);
Bytes BuildExtendedDialog(const DlgTemplate& t);
Bytes BuildWin16Dialog(const DlgTemplate& t);

}  // namespace trovex::test
