#include "DialogSnapshot.h"

#include <fstream>
#include <stdexcept>

#include "ExeImage.h"
#include "GrabEngine.h"
#include "Pictures.h"
#include "ResourceItem.h"
#include "ResourceLookup.h"

namespace trovex {

namespace {

constexpr std::uint32_t kTypeDialog = 5;

// `path` with its extension (the part after the last dot of the file name)
// replaced by `extension`.
std::string WithExtension(const std::string& path, const std::string& extension) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void SnapshotDialog(GrabEngine& engine, tResourceItem& item, const std::string& dlgTarget) {
    AppSettings& s = engine.Settings();
    if (!s.SaveFrmBmp) return;
    // The scanned file is opened again, as a module of data: its resources
    // are read, none of its code runs.
    tExeImage module(s.CurrentFile);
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
    if (s.SaveFrmJPG)
        WriteFile(WithExtension(dlgTarget, ".JPG"), EncodeJpeg(picture, s.JPGQuality, true));
    else
        WriteFile(WithExtension(dlgTarget, ".BMP"), EncodeBmp(picture));
}

}  // namespace trovex
