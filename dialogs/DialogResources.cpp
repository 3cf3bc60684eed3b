/*
 * Looks up icons, bitmaps and menu texts in an executable image and turns them into Qt images and
 * strings. The lookups share one pattern: a null image, a resource that is not found or a standard
 * exception while decoding ends in an empty image or false, so a caller just tests the result.
 * Decoded pictures arrive as Pixmap, and the two converters at the end copy pixels between that
 * type and 32-bit Qt images.
 */
#include "DialogResources.h"

#include <cstdlib>

#include "exeimage/DialogTemplate.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/ResourceLookup.h"
#include "platform/Pictures.h"

namespace trovex {

namespace {

constexpr std::uint32_t kTypeBitmap = 2;
constexpr std::uint32_t kTypeMenu = 4;
constexpr std::uint32_t kTypeIconGroup = 14;

struct IconChoice {
    tIconResEntry* Entry = nullptr;
    int Width = 0, Height = 0, Bits = 0;
};

// Width, height and depth of a group member, from the group's entry: a
// width or height of 0 stands for 256; the depth is the entry's bit count,
// or follows from its colour count when a tool left the bit count out.
IconChoice Describe(tIconResEntry* entry) {
    IconChoice c;
    c.Entry = entry;
    ByteView e = SliceOrThrow<eExeError>(entry->OwnerImage().View(), entry->GroupEntry, 14, "an icon group entry");
    c.Width = e.U8(0) ? e.U8(0) : 256;
    c.Height = e.U8(1) ? e.U8(1) : 256;
    c.Bits = e.U16(6);
    if (c.Bits == 0) {
        int colours = e.U8(2);
        // A count of 0 is taken as 8 bits, since 256 colours do not fit in a byte; a count of 16
        // gives 4 bits and 17 gives 8.
        c.Bits = colours == 0 ? 8 : colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
    }
    return c;
}

}  // namespace

QImage DialogResources::Icon(const DialogName& name, int size, bool realSize) {
    if (!image_) return {};
    try {
        // The cast also gives null when the item found is of another class, so that case ends like
        // a missing icon.
        auto* group = dynamic_cast<tIconResource*>(FindResource(*image_, kTypeIconGroup, name));
        if (!group) return {};
        IconChoice best;
        for (tExeObjItem* node : group->GetList()->GetItems()) {
            auto* entry = dynamic_cast<tIconResEntry*>(node);
            // Describe reads the size at the GroupEntry offset, so an entry without one cannot be
            // compared.
            if (!entry || entry->GroupEntry == kNil) continue;
            IconChoice c = Describe(entry);
            if (!best.Entry) {
                best = c;
                if (realSize) break;
                continue;
            }
            // For size 32, images of 48 by 48 and 16 by 16 are both at distance 32, so the deeper
            // one wins; on a full tie the earlier one stays.
            int d = std::abs(c.Width - size) + std::abs(c.Height - size);
            int bestD = std::abs(best.Width - size) + std::abs(best.Height - size);
            if (d < bestD || (d == bestD && c.Bits > best.Bits)) best = c;
        }
        if (!best.Entry) return {};
        tPicture picture;
        best.Entry->AssignTo(picture);
        QImage img = ToQImage(picture.Image);
        if (!realSize && (img.width() != size || img.height() != size))
            img = img.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return img;
    } catch (const std::exception&) {
        return {};
    }
}

QImage DialogResources::Bitmap(const DialogName& name) {
    if (!image_) return {};
    try {
        tResourceItem* item = FindResource(*image_, kTypeBitmap, name);
        if (!item) return {};
        tBitmap bitmap;
        item->AssignTo(bitmap);
        return ToQImage(bitmap.Image);
    } catch (const std::exception&) {
        return {};
    }
}

bool DialogResources::MenuBar(const DialogName& name, std::vector<std::string>& items) {
    // Cleared before the first exit, so a failed lookup does not leave the caller's old items
    // behind.
    items.clear();
    if (!image_) return false;
    try {
        auto* menu = dynamic_cast<tMenuResource*>(FindResource(*image_, kTypeMenu, name));
        if (!menu) return false;
        tStrings lines;
        menu->AssignTo(lines);
        // The top level is the lines without indentation: POPUP "&File" or
        // MENUITEM "&Help",  9; separators and closing lines carry no text.
        for (const std::string& line : lines) {
            if (line.empty() || line[0] == ' ') continue;
            std::size_t open = line.find('"');
            std::size_t close = line.rfind('"');
            // A line with a single quote mark has close equal to open and is skipped. In POPUP
            // "&File" the marks are at 6 and 12, which gives the 5 characters from 7 on.
            if (open == std::string::npos || close <= open) continue;
            items.push_back(line.substr(open + 1, close - open - 1));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QImage ToQImage(const Pixmap& picture) {
    if (picture.IsNull()) return {};
    QImage img(picture.Width, picture.Height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
        for (int x = 0; x < picture.Width; ++x) line[x] = picture.At(x, y);
    }
    return img;
}

Pixmap ToPixmap(const QImage& image) {
    if (image.isNull()) return {};
    // Converted first, so that each pixel is one 32-bit word whatever format the image came in;
    // the loop below reads whole words.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Pixmap picture(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) picture.At(x, y) = line[x];
    }
    return picture;
}

}  // namespace trovex
