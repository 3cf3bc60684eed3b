/*
 * Serialises a DlgTemplate into the three binary dialog layouts. The two 32-bit forms share
 * Build32, which switches field order and widths on a flag, while the 16-bit form has its own
 * writer with narrow strings and no alignment. All three write the header, then the optional font,
 * then the items in vector order, narrowing numbers to the field width without a check.
 */
#include "DialogBuilder.h"

#include "platform/ByteWriter.h"
#include "platform/Text.h"

namespace trovex::test {

namespace {

void WideString(ByteWriter& w, const std::string& s) {
    for (char16_t c : Utf8ToUtf16(s)) w.U16(c);
    w.U16(0);
}

void NarrowString(ByteWriter& w, const std::string& s) {
    w.Bytes(s);
    w.U8(0);
}

// 32-bit name or ordinal; an empty string is written as "none".
void WideName(ByteWriter& w, const ResName& n) {
    if (const auto* id = std::get_if<std::uint32_t>(&n)) {
        // The 0xFFFF word tells a reader that a 16-bit ordinal follows instead of text.
        w.U16(0xFFFF).U16(static_cast<std::uint16_t>(*id));
    } else {
        WideString(w, std::get<std::string>(n));
    }
}

// A declared count replaces the real one in the header while all items are still written, so the
// two can disagree.
std::uint16_t Count(const DlgTemplate& t) {
    return t.DeclaredCount ? *t.DeclaredCount : static_cast<std::uint16_t>(t.Items.size());
}

Bytes Build32(const DlgTemplate& t, bool extended) {
    ByteWriter w;
    if (extended)
        w.U16(1).U16(0xFFFF).U32(t.HelpId).U32(t.ExStyle).U32(t.Style);
    else
        w.U32(t.Style).U32(t.ExStyle);
    w.U16(Count(t)).U16(static_cast<std::uint16_t>(t.X)).U16(static_cast<std::uint16_t>(t.Y));
    w.U16(static_cast<std::uint16_t>(t.Cx)).U16(static_cast<std::uint16_t>(t.Cy));
    WideName(w, t.Menu);
    WideName(w, t.Class);
    WideString(w, t.Caption);
    // Bit 0x40 is DS_SETFONT. Without it the font fields must be absent, or a reader would take
    // them for the first item.
    if (t.Style & 0x40) {
        w.U16(t.PointSize);
        if (extended) w.U16(t.Weight).U8(t.Italic ? 1 : 0).U8(t.Charset);
        WideString(w, t.Font);
    }
    for (const DlgItem& c : t.Items) {
        // Items start on 4-byte boundaries in both 32-bit forms; the variable-length strings and
        // creation data before them can end anywhere.
        w.Align(4);
        if (extended)
            w.U32(c.HelpId).U32(c.ExStyle).U32(c.Style);
        else
            w.U32(c.Style).U32(c.ExStyle);
        w.U16(static_cast<std::uint16_t>(c.X)).U16(static_cast<std::uint16_t>(c.Y));
        w.U16(static_cast<std::uint16_t>(c.Cx)).U16(static_cast<std::uint16_t>(c.Cy));
        // The control id is 32 bits wide in the extended form and 16 bits in the classic one.
        if (extended)
            w.U32(c.Id);
        else
            w.U16(static_cast<std::uint16_t>(c.Id));
        WideName(w, c.Class);
        WideName(w, c.Text);
        // Classic: the count includes its own two bytes; extended: only
        // the bytes that follow.
        if (c.CreationData.empty())
            w.U16(0);
        else
            w.U16(static_cast<std::uint16_t>(c.CreationData.size() + (extended ? 0 : 2)));
        w.Bytes(ByteView(c.CreationData.data(), c.CreationData.size()));
    }
    return w.Take();
}

}  // namespace

Bytes BuildClassicDialog(const DlgTemplate& t) { return Build32(t, false); }

Bytes BuildExtendedDialog(const DlgTemplate& t) { return Build32(t, true); }

// Extended styles, help ids, weight, italic and charset have no place in this layout and are
// ignored. The dialog's class must be a string, since std::get throws for a number.
Bytes BuildWin16Dialog(const DlgTemplate& t) {
    ByteWriter w;
    // The count is a single byte here, so a declared 300 would be written as 44.
    w.U32(t.Style).U8(static_cast<std::uint8_t>(Count(t)));
    w.U16(static_cast<std::uint16_t>(t.X)).U16(static_cast<std::uint16_t>(t.Y));
    w.U16(static_cast<std::uint16_t>(t.Cx)).U16(static_cast<std::uint16_t>(t.Cy));
    if (const auto* id = std::get_if<std::uint32_t>(&t.Menu))
        w.U8(0xFF).U16(static_cast<std::uint16_t>(*id));
    else
        NarrowString(w, std::get<std::string>(t.Menu));
    NarrowString(w, std::get<std::string>(t.Class));
    NarrowString(w, t.Caption);
    if (t.Style & 0x40) {
        w.U16(t.PointSize);
        NarrowString(w, t.Font);
    }
    for (const DlgItem& c : t.Items) {
        w.U16(static_cast<std::uint16_t>(c.X)).U16(static_cast<std::uint16_t>(c.Y));
        w.U16(static_cast<std::uint16_t>(c.Cx)).U16(static_cast<std::uint16_t>(c.Cy));
        w.U16(static_cast<std::uint16_t>(c.Id)).U32(c.Style);
        // A class atom is one byte without a prefix, unlike the 0xFF marker used for menu and text
        // ordinals.
        if (const auto* atom = std::get_if<std::uint32_t>(&c.Class))
            w.U8(static_cast<std::uint8_t>(*atom));
        else
            NarrowString(w, std::get<std::string>(c.Class));
        if (const auto* id = std::get_if<std::uint32_t>(&c.Text))
            w.U8(0xFF).U16(static_cast<std::uint16_t>(*id));
        else
            NarrowString(w, std::get<std::string>(c.Text));
        // The length is one byte and excludes itself, so at most 255 bytes of creation data can be
        // described.
        w.U8(static_cast<std::uint8_t>(c.CreationData.size()));
        w.Bytes(ByteView(c.CreationData.data(), c.CreationData.size()));
    }
    return w.Take();
}

}  // namespace trovex::test
