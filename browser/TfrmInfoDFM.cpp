/*
 * Passes the form notice's key, text and size to InfoDialog and sets the window title; Run is left
 * to the caller.
 */
#include "TfrmInfoDFM.h"

#include "settings/SettingsKeys.h"

namespace trovex {

// The heading is empty, so the base makes no bold title label and the text begins at the top of
// the bevel.
TfrmInfoDFM::TfrmInfoDFM(QWidget* parent)
    : InfoDialog(parent, key::Info_DFM, 312, 208, QString(),
                 QStringLiteral("The currently selected resource is a form. Forms often\r\n"
                                "contain embedded images, icons, imagelists or other\r\n"
                                "stuff - simply click the \"find embedded images\" toolbar\r\n"
                                "button to analyze it for \"hidden\" images!\r\n"
                                "\r\n"
                                "If the Browser finds something of interest, the images\r\n"
                                "will automatically be extracted to your configured image\r\n"
                                "directories, based on their format and name on the form.")) {
    setWindowTitle(QStringLiteral("Form detected!"));
}

}  // namespace trovex
