// trovex-cli view FILE ITEM: what the resource browser shows for one item of
// FILE's object tree. The first line names the viewer ("viewer: Bitmap"),
// then come its text lines, its table rows as caption TAB value, or the size
// of its picture.
#include <cstdio>
#include <ctime>
#include <exception>
#include <string>

#include <sys/stat.h>

#include <QApplication>

#include "dialogs/DialogHost.h"
#include "dialogs/QtDialogRenderer.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "view/ItemContent.h"
#include "view/ItemPath.h"
#include "view/THexConversion.h"
#include "view/ViewerChoice.h"

namespace trovex::cli {

std::unique_ptr<QApplication> MakeOffscreenApplication();

// The file timestamp of the version table, in the machine's time zone.
std::string LocalTime(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm {};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

namespace {

void Line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

// The dialog re-created offscreen: the browser's information text, then the
// size of the window.
void ShowDialog(tExeImage& image, tExeObjItem& item) {
    auto app = MakeOffscreenApplication();
    int stripped = 0;
    Pixmap picture;
    QtDialogRenderer renderer;
    if (!renderer.RenderDialog(image, static_cast<tResourceItem&>(item), stripped, picture)) {
        Line(DialogHost::kUnableToCreate);
        return;
    }
    if (stripped > 0) Line(DialogHost::StrippedText(stripped));
    Line("size: " + std::to_string(picture.Width) + " x " + std::to_string(picture.Height));
}

}  // namespace

int View(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: trovex-cli view FILE ITEM\n", stderr);
        return 2;
    }
    std::string path = argv[0], itemPath = argv[1];
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "view: %s: cannot read the file\n", path.c_str());
        return 1;
    }
    try {
        tExeImage image(path);
        tExeObjItem* item = FindImageItem(image, itemPath);
        if (!item) {
            std::fprintf(stderr, "view: %s: no item \"%s\"\n", path.c_str(), itemPath.c_str());
            return 1;
        }
        ViewerKind kind = ChooseViewer(*item);
        Line(std::string("viewer: ") + ViewerKindName(kind));
        std::fflush(stdout);
        if (kind == ViewerKind::Dialog) {
            ShowDialog(image, *item);
        } else if (kind == ViewerKind::Hex) {
            std::vector<std::uint8_t> storage;
            ByteView data = FileImageOf(*item, storage);
            for (std::uint64_t i = 0; i < THexConversion::LineCount(data.Size()); ++i) Line(THexConversion::Line(data, i));
        } else {
            ItemContent c = ReadItemContent(*item, kind, LocalTime);
            if (!c.Picture.IsNull())
                Line("size: " + std::to_string(c.Picture.Width) + " x " + std::to_string(c.Picture.Height));
            for (const std::string& l : c.Lines) Line(l);
            for (const ViewRow& r : c.Rows) Line(r.Caption + "\t" + r.Value);
            for (const ListRow& r : c.Children) Line(r.Caption + "\t" + r.Offset + "\t" + r.Size);
            for (const auto& s : c.Sections) Line(s[0] + "\t" + s[1] + "\t" + s[2] + "\t" + s[3] + "\t" + s[4] + "\t" + s[5]);
        }
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "view: %s: %s\n", path.c_str(), e.what());
        return 1;
    }
    if (std::fflush(stdout) != 0) return 1;
    return 0;
}

}  // namespace trovex::cli
