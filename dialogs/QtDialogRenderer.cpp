#include "QtDialogRenderer.h"

#include <QApplication>

#include "DialogResources.h"
#include "DialogWindow.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"

namespace trovex {

bool QtDialogRenderer::RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture) {
    stripped = 0;
    // Widgets need a widget application; without one nothing can be drawn.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    try {
        ByteView bytes = dialog.Bytes();
        DialogResources resources(&image);
        std::unique_ptr<DialogWindow> window =
            DialogWindow::Recreate(bytes, image.Kind == ImageKind::NE, resources, stripped);
        if (!window) return false;
        // A window of no size at all has no picture to keep.
        picture = ToPixmap(window->Snapshot());
        return !picture.IsNull();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace trovex
