// Dialog templates (resource type 5) read into plain records: the classic and
// the extended layout of 32-bit files and the layout of 16-bit (NE) files.
// The bytes come from scanned files, so every read is bounded; a template
// that is cut short or malformed raises eExeError.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteView.h"

namespace trovex {

enum class DialogLayout : std::uint8_t { Classic, Extended, Win16 };

// A name or a number, as templates give menus, window classes and control
// texts. An ordinal class is the atom of a standard class (0x80 button ...
// 0x85 combo box); an ordinal text names a resource (the icon of a static).
struct DialogName {
    bool IsOrdinal = false;
    std::uint16_t Ordinal = 0;
    std::string Text;  // UTF-8

    bool Empty() const { return !IsOrdinal && Text.empty(); }
};

struct DialogControl {
    std::uint32_t HelpId = 0;  // extended layout only
    std::uint32_t ExStyle = 0;
    std::uint32_t Style = 0;
    // Position and size in dialog units, relative to the client area.
    std::int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
    std::uint32_t Id = 0;
    DialogName Class;
    DialogName Text;
    std::vector<std::uint8_t> CreationData;
};

struct DialogTemplate {
    DialogLayout Layout = DialogLayout::Classic;
    std::uint32_t HelpId = 0;  // extended layout only
    std::uint32_t ExStyle = 0;
    std::uint32_t Style = 0;
    // The number of controls the header declares.
    std::uint16_t ControlCount = 0;
    std::int16_t X = 0, Y = 0, Cx = 0, Cy = 0;
    DialogName Menu;
    DialogName Class;
    std::string Caption;
    // The font, present when the style has the set-font bit. Weight, italic
    // and character set exist in the extended layout only.
    bool HasFont = false;
    std::uint16_t PointSize = 0;
    std::uint16_t Weight = 0;
    bool Italic = false;
    std::uint8_t Charset = 0;
    std::string FontName;
    std::vector<DialogControl> Controls;
    // Empty when every declared control was read; otherwise what was wrong
    // with the control at index Controls.size() (lenient reading only).
    std::string Damage;
};

// Reads a whole template; `win16` selects the layout of 16-bit files (the
// 32-bit layouts tell themselves apart by their first bytes). Throws
// eExeError when any part is cut short or malformed.
DialogTemplate ParseDialogTemplate(ByteView bytes, bool win16);

// Reads the header strictly (throws as above) but stops at the first damaged
// control, keeping the controls before it and saying in Damage what was
// wrong: the dialog manager, too, only ever reads as many controls as the
// header's count asks for.
DialogTemplate ParseDialogTemplatePrefix(ByteView bytes, bool win16);

}  // namespace trovex
