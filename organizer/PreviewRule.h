// Which preview the organizer gives a file. The rule goes by the extension
// in upper case cut to five characters, and a rule's list matches when that
// text occurs anywhere in it: ".JPEG" fits as it is, ".REGSTRUCT" is looked
// for as ".REGS", and a short extension such as ".MO" matches the ".MOV" of
// the media list.
#pragma once

#include <QString>

#include "widgets/PreviewKind.h"

namespace trovex {

// The extension of `fileName` from its last dot, upper case, cut to five
// characters; empty when the name has none. A lone dot at the end is no
// extension either: it would match every list.
QString PreviewExtension(const QString& fileName);

// The first rule that matches: media, text, picture, cursor (".CUR" only),
// dialog; None for anything else.
PreviewKind OrganizerPreviewKind(const QString& fileName);

}  // namespace trovex
