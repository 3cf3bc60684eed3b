/*
 * Passes the welcome notice's key, texts and size to InfoDialog, which does the layout and the
 * running, and sets the window title.
 */
#include "TfrmInfoBrow.h"

#include "settings/SettingsKeys.h"

namespace trovex {

// 344 by 264 is the least size, as the base grows the dialog where the fonts need more. The label
// does not wrap, so the line breaks are those written here.
TfrmInfoBrow::TfrmInfoBrow(QWidget* parent)
    : InfoDialog(parent, key::Info_Brow, 344, 264, QStringLiteral("Welcome to Trovex's Resource Browser!"),
                 QStringLiteral("This tool allows you to analyze \"what's inside\" the files\r\n"
                                "on your computer, and to extract/export each of the\r\n"
                                "various contents to a directory of your choice.\r\n"
                                "\r\n"
                                "However, you should prefer to use the Trovex\r\n"
                                "for extraction of file contents since it comes with highly\r\n"
                                "optimized extraction-, conversion- and \"digging\" options.\r\n"
                                "Finally, it also recognizes many embedded file formats\r\n"
                                "the Browser just displays without decoding.")) {
    setWindowTitle(QStringLiteral("Welcome!"));
}

}  // namespace trovex
