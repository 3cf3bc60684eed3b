/*
 * Turns the raw bytes of a dialog resource into a DialogTemplate, front to back with one bounded
 * reader. The header comes first and settles the layout, the number of controls and whether font
 * fields follow; the controls are then read one after another. Nothing in the format gives the
 * offset of a later field, so each read must consume exactly its own bytes or everything after it
 * is misread. The strict and the lenient entry point share one parser and differ only in what a
 * damaged control does.
 */
#include "DialogTemplate.h"

#include "DialogStyles.h"
#include "ExeImage.h"
#include "platform/Text.h"

namespace trovex {

namespace {

using TemplateReader = Reader<eExeError>;

// A NUL-terminated UTF-16 string.
std::string ReadWideString(TemplateReader& r, std::string_view what) {
    std::size_t start = r.Position();
    // The loop also consumes the terminator, leaving the reader on the next field. A string that
    // never ends runs into the reader's bound and throws.
    while (r.U16(what) != 0) {
    }
    // Leaves out the two bytes of the terminator: "OK" takes 6 bytes in the template, of which 4
    // are converted.
    ByteView units = r.View().Clip(start, r.Position() - start - 2);
    return Utf16LeToUtf8(units);
}

// A NUL-terminated string of a 16-bit file (Windows-1252).
std::string ReadNarrowString(TemplateReader& r, std::string_view what) {
    std::size_t start = r.Position();
    while (r.U8(what) != 0) {
    }
    // Here the terminator is a single byte, so "OK" takes 3 bytes and 2 are converted.
    ByteView bytes = r.View().Clip(start, r.Position() - start - 1);
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.Data()), bytes.Size()));
}

// 32-bit name or ordinal: 0 for none, 0xFFFF and a number, or a string.
DialogName ReadWideName(TemplateReader& r, std::string_view what) {
    DialogName name;
    // Looks at the first word without moving on, because in the third case it is already the
    // string's first character and must be read again.
    std::uint16_t first = U16At<eExeError>(r.View(), r.Position(), what);
    if (first == 0) {
        r.Skip(2, what);
    } else if (first == 0xFFFF) {
        r.Skip(2, what);
        name.IsOrdinal = true;
        name.Ordinal = r.U16(what);
    } else {
        name.Text = ReadWideString(r, what);
    }
    return name;
}

// 16-bit menu name or control text: 0xFF and a number, or a string.
DialogName ReadNarrowName(TemplateReader& r, std::string_view what) {
    DialogName name;
    // An empty name needs no case of its own: its first byte is 0, and reading it as a string
    // gives empty text.
    if (U8At<eExeError>(r.View(), r.Position(), what) == 0xFF) {
        r.Skip(1, what);
        name.IsOrdinal = true;
        name.Ordinal = r.U16(what);
    } else {
        name.Text = ReadNarrowString(r, what);
    }
    return name;
}

// 16-bit control class: a byte with the high bit set is the atom of a
// standard class, anything else starts a class name.
DialogName ReadNarrowClass(TemplateReader& r, std::string_view what) {
    DialogName name;
    std::uint8_t first = U8At<eExeError>(r.View(), r.Position(), what);
    if (first & 0x80) {
        r.Skip(1, what);
        name.IsOrdinal = true;
        // The whole byte is kept, high bit included, so a button is 0x80 here just as in the
        // 32-bit layouts, and the same atom constants fit both.
        name.Ordinal = first;
    } else {
        name.Text = ReadNarrowString(r, what);
    }
    return name;
}

std::vector<std::uint8_t> TakeBytes(TemplateReader& r, std::uint64_t count, std::string_view what) {
    ByteView b = r.Take(count, what);
    // Copies the bytes, so the finished template does not depend on the resource's memory staying
    // alive.
    return std::vector<std::uint8_t>(b.begin(), b.end());
}

void ReadHeader32(TemplateReader& r, DialogTemplate& t) {
    const char* what = "the dialog template's header";
    std::uint16_t version = U16At<eExeError>(r.View(), 0, what);
    // In a classic template these two bytes are the high half of the style, which is why the
    // layout has to be known before anything is consumed. An extended one begins with the bytes 01
    // 00 FF FF.
    std::uint16_t signature = U16At<eExeError>(r.View(), 2, what);
    if (signature == 0xFFFF) {
        // The extended layout starts with its version (always 1) and the
        // signature; a classic template cannot start this way, since no
        // dialog's style has all of its high sixteen bits set.
        if (version != 1) throw eExeError(Format("Unknown dialog template version %u", unsigned(version)));
        t.Layout = DialogLayout::Extended;
        r.Skip(4, what);
        t.HelpId = r.U32(what);
        t.ExStyle = r.U32(what);
        t.Style = r.U32(what);
    } else {
        t.Layout = DialogLayout::Classic;
        // The classic layout has the style before the extended style; the extended layout has them
        // the other way round.
        t.Style = r.U32(what);
        t.ExStyle = r.U32(what);
    }
    t.ControlCount = r.U16(what);
    t.X = r.I16(what);
    t.Y = r.I16(what);
    t.Cx = r.I16(what);
    t.Cy = r.I16(what);
    t.Menu = ReadWideName(r, "the dialog's menu name");
    t.Class = ReadWideName(r, "the dialog's class name");
    t.Caption = ReadWideString(r, "the dialog's caption");
    // Without this bit the font fields are absent, not zero, and the bytes here already belong to
    // the first control.
    if (t.Style & dlg::kDsSetFont) {
        t.HasFont = true;
        const char* font = "the dialog's font";
        t.PointSize = r.U16(font);
        if (t.Layout == DialogLayout::Extended) {
            t.Weight = r.U16(font);
            t.Italic = r.U8(font) != 0;
            t.Charset = r.U8(font);
        }
        t.FontName = ReadWideString(r, font);
    }
}

// Differs from the 32-bit header in more than its strings: there is no extended style, the control
// count is one byte and so at most 255, and the class can only be a string.
void ReadHeader16(TemplateReader& r, DialogTemplate& t) {
    const char* what = "the dialog template's header";
    t.Layout = DialogLayout::Win16;
    t.Style = r.U32(what);
    t.ControlCount = r.U8(what);
    t.X = r.I16(what);
    t.Y = r.I16(what);
    t.Cx = r.I16(what);
    t.Cy = r.I16(what);
    t.Menu = ReadNarrowName(r, "the dialog's menu name");
    t.Class.Text = ReadNarrowString(r, "the dialog's class name");
    t.Caption = ReadNarrowString(r, "the dialog's caption");
    if (t.Style & dlg::kDsSetFont) {
        t.HasFont = true;
        t.PointSize = r.U16("the dialog's font");
        t.FontName = ReadNarrowString(r, "the dialog's font");
    }
}

// Aligning before a control rather than after it means that the last control needs no padding
// behind it. A control that would start at offset 46 is read from 48.
DialogControl ReadControl32(TemplateReader& r, DialogLayout layout) {
    const char* what = "a dialog control";
    DialogControl c;
    // Every control starts on a 4-byte boundary of the template.
    r.Align(4, what);
    if (layout == DialogLayout::Extended) {
        c.HelpId = r.U32(what);
        c.ExStyle = r.U32(what);
        c.Style = r.U32(what);
    } else {
        c.Style = r.U32(what);
        c.ExStyle = r.U32(what);
    }
    c.X = r.I16(what);
    c.Y = r.I16(what);
    c.Cx = r.I16(what);
    c.Cy = r.I16(what);
    // An id of -1, common for static texts, comes out as 0xFFFFFFFF from the extended layout but
    // as 0xFFFF from the classic one.
    c.Id = layout == DialogLayout::Extended ? r.U32(what) : r.U16(what);
    c.Class = ReadWideName(r, "a dialog control's class");
    c.Text = ReadWideName(r, "a dialog control's text");
    const char* data = "a dialog control's creation data";
    std::uint16_t count = r.U16(data);
    if (layout == DialogLayout::Extended) {
        // The count is the number of bytes that follow it.
        c.CreationData = TakeBytes(r, count, data);
    } else if (count != 0) {
        // The classic layout's count includes the count word itself.
        if (count < 2) throw eExeError("A dialog control's creation data has an impossible size");
        // A count of 6 leaves 4 bytes of data and a count of 2 leaves none. A count of 1 was
        // refused above, as the unsigned subtraction would wrap to a huge size.
        c.CreationData = TakeBytes(r, count - 2u, data);
    }
    return c;
}

// Position, size and id come before the style here, and controls follow each other without
// alignment. The creation data's count is a single byte that does not include itself.
DialogControl ReadControl16(TemplateReader& r) {
    const char* what = "a dialog control";
    DialogControl c;
    c.X = r.I16(what);
    c.Y = r.I16(what);
    c.Cx = r.I16(what);
    c.Cy = r.I16(what);
    c.Id = r.U16(what);
    c.Style = r.U32(what);
    c.Class = ReadNarrowClass(r, "a dialog control's class");
    c.Text = ReadNarrowName(r, "a dialog control's text");
    std::uint8_t count = r.U8("a dialog control's creation data");
    c.CreationData = TakeBytes(r, count, "a dialog control's creation data");
    return c;
}

// The header is read outside the try block, so damage there throws even in lenient mode.
DialogTemplate Parse(ByteView bytes, bool win16, bool lenient) {
    DialogTemplate t;
    TemplateReader r(bytes);
    if (win16)
        ReadHeader16(r, t);
    else
        ReadHeader32(r, t);
    for (std::uint16_t i = 0; i < t.ControlCount; ++i) {
        try {
            // A control is added only once it has been read completely, so Controls never holds a
            // half-filled one. The list grows with the controls really present, whatever number
            // the header claims.
            t.Controls.push_back(win16 ? ReadControl16(r) : ReadControl32(r, t.Layout));
        } catch (const eExeError& e) {
            if (!lenient) throw;
            t.Damage = Format("Control %u of %u: %s", unsigned(i + 1), unsigned(t.ControlCount), e.what());
            // Controls vary in length, so after a damaged one the start of the next is unknown.
            // With 5 declared and the third damaged, two are kept and Damage begins "Control 3 of
            // 5".
            break;
        }
    }
    return t;
}

}  // namespace

DialogTemplate ParseDialogTemplate(ByteView bytes, bool win16) { return Parse(bytes, win16, false); }

// Callers must look at Damage, or compare Controls.size() with ControlCount, to learn that the
// list is incomplete.
DialogTemplate ParseDialogTemplatePrefix(ByteView bytes, bool win16) { return Parse(bytes, win16, true); }

}  // namespace trovex
