#include "DialogHost.h"

#include <QGuiApplication>
#include <QScreen>

#include "DialogResources.h"
#include "DialogWindow.h"
#include "exeimage/DialogStyles.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/ResourceLookup.h"

namespace trovex {

namespace {

constexpr std::uint32_t kTypeDialog = 5;
// The host's height when the dialog is a window of its own; a child dialog
// (a wizard page) is shown inside the host, which then grows to hold it.
constexpr int kHostHeight = 120;

}  // namespace

std::string DialogHost::StrippedText(int stripped) {
    return std::to_string(stripped) + " control(s) have been stripped.";
}

DialogHost::DialogHost() : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(kCaption));
    resize(kWidth, kHostHeight);
}

void DialogHost::mousePressEvent(QMouseEvent*) { close(); }

DialogHost::Preview DialogHost::Show(const std::string& openedFile, const std::string& lookupName,
                                     std::uint16_t language) {
    Preview preview;
    // The file is opened anew, as a module of data: nothing of it runs.
    tExeImage module(openedFile, language);
    if (module.Status != StatusOk || (module.Kind != ImageKind::PE && module.Kind != ImageKind::NE)) {
        preview.Info = kUnableToLoad + openedFile;
        return preview;
    }
    tResourceItem* item = FindResource(module, kTypeDialog, lookupName);
    if (!item) throw eExeError("The dialog \"" + lookupName + "\" is not in " + openedFile);
    ByteView bytes = item->Bytes();

    auto* host = new DialogHost;
    DialogResources resources(&module);
    int stripped = 0;
    std::unique_ptr<DialogWindow> dialog =
        DialogWindow::Recreate(bytes, module.Kind == ImageKind::NE, resources, stripped);
    if (!dialog) {
        delete host;
        preview.Info = kUnableToCreate;
        return preview;
    }
    host->stripped_ = stripped;
    host->dialog_ = dialog.release();
    DialogWindow* d = host->dialog_;
    d->setAttribute(Qt::WA_DeleteOnClose);
    const DialogTemplate& t = d->Template();
    QPoint at(d->Units().ToPixelsX(t.X), d->Units().ToPixelsY(t.Y));
    if (d->IsChild()) {
        // A child dialog lives in the host's client area.
        d->setParent(host, Qt::Widget);
        d->move(at);
        host->resize(std::max(kWidth, at.x() + d->width()), std::max(kHostHeight, at.y() + d->height()));
        d->show();
        host->show();
    } else {
        // A dialog of its own belongs to the host: it closes with it and
        // stays in front of it.
        d->setParent(host, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        host->show();
        QPoint origin = host->geometry().topLeft() + at;
        if (t.Style & dlg::kDsCenter) {
            if (QScreen* screen = host->screen()) origin = screen->availableGeometry().center() - d->rect().center();
        }
        d->move(origin);
        d->show();
    }
    if (stripped > 0) preview.Info = StrippedText(stripped);
    preview.Host = host;
    return preview;
}

}  // namespace trovex
