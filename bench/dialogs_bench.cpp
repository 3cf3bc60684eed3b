// Snapshots every dialog of every executable in a folder, as a scan with
// dialog pictures does, and reports how many dialogs were re-created whole,
// with controls stripped, and not at all, with the time per dialog. With an
// output folder the pictures are written there as PNG files to look at.
//
//   bench_dialogs FOLDER [OUTPUT]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>

#include "dialogs/QtDialogRenderer.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "platform/Pictures.h"

namespace {

using namespace trovex;

// Each dialog whose rendering returns lands in exactly one of Whole, Stripped and Failed, while
// ControlsStripped counts controls. Four dialogs, two of them complete, one missing 3 controls and
// one failed, give Dialogs 4, Whole 2, Stripped 1, ControlsStripped 3, Failed 1.
struct Figures {
    int Files = 0, Dialogs = 0, Whole = 0, Stripped = 0, Failed = 0, ControlsStripped = 0;
    double Seconds = 0;
};

void Walk(tExeObjList* list, tExeImage& image, const std::string& name, const std::string& out, Figures& f) {
    for (tExeObjItem* node : list->GetItems()) {
        auto* item = dynamic_cast<tResourceItem*>(node);
        if (!item) continue;
        // Lists are descended into with the same Figures, so the totals cover the whole tree
        // whatever its depth.
        if (item->IsList()) {
            Walk(item->GetList(), image, name, out, f);
            continue;
        }
        if (item->ResType() != 5) continue;
        ++f.Dialogs;
        QtDialogRenderer renderer;
        int stripped = 0;
        Pixmap picture;
        auto start = std::chrono::steady_clock::now();
        bool ok = renderer.RenderDialog(image, *item, stripped, picture);
        // The clock stops before the result is checked: failed attempts count towards the time,
        // PNG encoding and file writing do not.
        f.Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ok) {
            ++f.Failed;
            std::printf("not re-created: %s dialog %s\n", name.c_str(), item->GetName().c_str());
            continue;
        }
        if (stripped > 0) {
            ++f.Stripped;
            f.ControlsStripped += stripped;
            std::printf("%d stripped: %s dialog %s\n", stripped, name.c_str(), item->GetName().c_str());
        } else {
            ++f.Whole;
        }
        if (!out.empty()) {
            std::vector<std::uint8_t> png = EncodePng(picture);
            std::ofstream(out + "/" + name + "-" + item->GetName() + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_dialogs FOLDER [OUTPUT]\n");
        return 2;
    }
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    // The offscreen plugin lets the run do without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is shown the program name alone and leaves FOLDER and OUTPUT unparsed. QApplication keeps
    // a reference to this variable, so it must live as long as app.
    int qargc = 1;
    QApplication app(qargc, argv);
    std::string out = argc > 2 ? argv[2] : "";
    if (!out.empty()) std::filesystem::create_directories(out);
    Figures f;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (!entry.is_regular_file()) continue;
        tExeImage image(entry.path().string());
        if (image.Kind != ImageKind::PE && image.Kind != ImageKind::NE) continue;
        ++f.Files;
        // An exception ends the walk of this file and no more; dialogs counted before it stay in
        // the totals.
        try {
            if (tResourceList* resources = image.GetResources())
                Walk(resources, image, entry.path().filename().string(), out, f);
        } catch (const std::exception& e) {
            std::printf("damaged resources: %s: %s\n", entry.path().c_str(), e.what());
        }
    }
    // The time is averaged over all dialogs, failed ones included: 0.5 s for 200 dialogs prints
    // 2.5 ms. Without a dialog the division is skipped and 0.0 printed.
    std::printf("%d files, %d dialogs: %d re-created whole, %d with controls stripped (%d controls), "
                "%d not re-created; %.1f ms per dialog\n",
                f.Files, f.Dialogs, f.Whole, f.Stripped, f.ControlsStripped, f.Failed,
                f.Dialogs ? 1000.0 * f.Seconds / f.Dialogs : 0.0);
    return 0;
}
