// The fonts that dialog templates name, found on Linux: the shell dialog
// aliases, MS Sans Serif, Tahoma and the system font come from the
// metric-compatible faces Debian ships for Wine (registered with this
// program only, nothing is installed system-wide); Arial, Times New Roman
// and Courier New resolve through fontconfig to the Liberation faces.
#pragma once

#include <string>

#include <QFont>

#include "DialogUnits.h"

namespace trovex {

struct DialogTemplate;

class DialogFonts {
public:
    // Registers the faces once; later calls do nothing.
    static void Ensure();

    // The font of a dialog and its controls: the template's face, size,
    // weight and slant, or the system font when it names none.
    static QFont TemplateFont(const DialogTemplate& dialog);
    // A font of `face` whose character height (em) is `pixels`; the face
    // name is mapped as the dialog manager maps it ("MS Shell Dlg" ...).
    static QFont Font(const std::string& face, int pixels, int weight = 400, bool italic = false);
    // The captions' and menu bars' font.
    static QFont CaptionFont();
    static QFont MenuFont();

    // The height of a line of text as the system measures it: the face's
    // Windows ascent and descent for outline faces, the bitmap's cell for
    // bitmap faces.
    static int LineHeight(const QFont& font);
    // The dialog units of a dialog set in `font`.
    static DialogUnits Units(const QFont& font);
};

}  // namespace trovex
