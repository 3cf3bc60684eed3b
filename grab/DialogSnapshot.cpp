#include "DialogSnapshot.h"

#include "GrabEngine.h"
#include "SnapshotPicture.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/ResourceLanguage.h"
#include "exeimage/ResourceLookup.h"
#include "platform/Pictures.h"

namespace trovex {

namespace {

constexpr std::uint32_t kTypeDialog = 5;

}  // namespace

void SnapshotDialog(GrabEngine& engine, tResourceItem& item, const std::string& dlgTarget) {
    AppSettings& s = engine.Settings();
    if (!s.SaveFrmBmp) return;
    // The scanned file is opened again, as a module of data: its resources
    // are read, none of its code runs.
    tExeImage module(s.CurrentFile, PreferredLangId(s.ResLang));
    if (module.Status != StatusOk || (module.Kind != ImageKind::PE && module.Kind != ImageKind::NE)) {
        engine.Log("Unable to load access dialogs of " + dlgTarget);
        return;
    }
    tResourceItem* dialog = nullptr;
    try {
        dialog = FindResource(module, kTypeDialog, item.ResourceLookupName());
    } catch (const eExeError&) {
        // A directory too damaged to find the dialog in again.
    }
    int stripped = 0;
    Pixmap picture;
    if (!dialog || !engine.Host().RenderDialog(module, *dialog, stripped, picture)) {
        engine.Log("Can't re-create this dialog.");
        return;
    }
    engine.ProcessMessages();
    WriteSnapshotPicture(s, picture, dlgTarget);
}

}  // namespace trovex
