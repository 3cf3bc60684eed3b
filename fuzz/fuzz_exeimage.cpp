// Opens arbitrary bytes as an executable image, walks the whole tree, writes
// every file image, converts every item and prints every header: the
// printers and converters are fuzzed along with the parser.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "platform/Pictures.h"

using namespace trovex;

namespace {

// The path outlives every static object: the exit handler that removes the
// file runs after static destructors.
const std::string& TempPath() {
    static const std::string* path = [] {
        const char* dir = std::getenv("TMPDIR");
        auto* p = new std::string(std::string(dir ? dir : "/tmp") + "/trovex-fuzz-" + std::to_string(getpid()) + ".exe");
        std::atexit([] { std::remove(path->c_str()); });
        return p;
    }();
    return *path;
}

void Walk(tExeObjList* list, int depth) {
    std::vector<tExeObjItem*> items;
    try {
        items = list->GetItems();
    } catch (const eExeError&) {
        items = list->GetItems();
    }
    for (tExeObjItem* item : items) {
        try {
            item->GetName();
            item->GetOffset();
            item->GetSize();
            tStrings lines;
            std::string text;
            item->AssignLVValues(lines);
            item->AssignLVTable(lines, text);
            item->FileImage();
            if (auto* r = dynamic_cast<tResourceItem*>(item)) {
                r->ResourceLookupName();
                try { r->AssignTo(lines); } catch (const eConvertError&) {}
                try { tPicture p; r->AssignTo(p); } catch (const PictureError&) {}
                try { tBitmap b; r->AssignTo(b); } catch (const PictureError&) {}
            }
            if (item->IsList()) Walk(item->GetList(), depth + 1);
        } catch (const eExeError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = TempPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // The tree as stored, then in a preferred language taken from the last
    // two bytes, so that the choice among a resource's languages is fuzzed.
    const std::uint16_t preferred = size >= 2 ? std::uint16_t(data[size - 2] | data[size - 1] << 8) : 0x0409;
    for (std::uint16_t language : {std::uint16_t(0), preferred}) {
        try {
            tExeImage image(path, language);
            try {
                image.GetResources();
            } catch (const eExeError&) {
            }
            if (image.ResourceList) Walk(image.ResourceList.get(), 0);
        } catch (const eExeError&) {
        }
    }
    return 0;
}
