// The live copy of a dialog for the resource browser: a plain top-most
// window that owns the re-created dialog. A click anywhere on it closes it,
// and closing it destroys the dialog; the dialog's own Cancel command (or
// its close box) closes only the dialog. Previews outlive the selection
// that made them and the browser itself.
#pragma once

#include <cstdint>
#include <string>

#include <QPointer>
#include <QWidget>

#include "DialogWindow.h"

namespace trovex {


class DialogHost : public QWidget {
public:
    static constexpr const char* kCaption = "Click anywhere on the window to close the dialog.";
    static constexpr int kWidth = 500;

    // The texts the browser shows on its information page.
    static constexpr const char* kUnableToLoad = "Unable to load dialog from ";
    static constexpr const char* kUnableToCreate = "Unable to create this dialog, sorry.";
    static std::string StrippedText(int stripped);

    struct Preview {
        // The shown host, or null when nothing could be shown.
        DialogHost* Host = nullptr;
        // The information text: empty, "Unable to load dialog from " and the
        // path, the number of controls stripped, or "Unable to create this
        // dialog, sorry.".
        std::string Info;
    };

    // Previews the dialog resource named `lookupName` ("#" and a number, or
    // a name) of the file `openedFile`, read afresh from that file in the
    // preferred `language` (a LANGID; 0: the first stored). Throws eExeError
    // when the file has no such dialog or its bytes cannot be read.
    static Preview Show(const std::string& openedFile, const std::string& lookupName,
                        std::uint16_t language = 0);

    // The dialog, or null once its Cancel command closed it.
    DialogWindow* Dialog() const { return dialog_; }
    int Stripped() const { return stripped_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    DialogHost();

    QPointer<DialogWindow> dialog_;
    int stripped_ = 0;
};

}  // namespace trovex
