/*
 * Turns one item of the object tree into plain data for display or saving. ReadItemContent
 * switches on the viewer kind and fills just the part of ItemContent that this kind uses, so the
 * other parts stay empty; the resource kinds first pass through AsResource, which throws for an
 * item of another class. FileImageOf is a separate path to the item's file image, and
 * FileTimestamp supplies the time for the version table.
 */
#include "ItemContent.h"

#include <typeinfo>

#include <sys/stat.h>

#include "VersionTable.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "grab/FormImages.h"
#include "grab/FormStreamToText.h"
#include "platform/Text.h"

namespace trovex {

namespace {

tResourceItem& AsResource(tExeObjItem& item) {
    auto* resource = dynamic_cast<tResourceItem*>(&item);
    if (!resource) throw eConvertError("\"" + item.GetName() + "\" is not a resource");
    return *resource;
}

}  // namespace

ByteView FileImageOf(tExeObjItem& item, std::vector<std::uint8_t>& storage) {
    // The classes whose file image is their bytes; every other class (the
    // bitmap, icon and cursor images) builds its image.
    const std::type_info& type = typeid(item);
    // typeid matches the exact class, so a class derived from one of these three takes the
    // FileImage path below; a dynamic_cast test here would catch it too and hand out its bare
    // bytes.
    if (type == typeid(tResourceItem) || type == typeid(tStringResource) || type == typeid(tMenuResource)) {
        auto& resource = static_cast<tResourceItem&>(item);
        if (resource.GetSize() <= 0) return {};
        return resource.Bytes();
    }
    // The returned view points into storage, so the caller must keep that vector alive and
    // unchanged while it uses the view.
    storage = item.FileImage();
    return ByteView(storage.data(), storage.size());
}

std::int64_t FileTimestamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_mtime);
}

ItemContent ReadItemContent(tExeObjItem& item, ViewerKind kind, const TimestampFormat& timestamp) {
    ItemContent c;
    c.Kind = kind;
    switch (kind) {
        case ViewerKind::List:
            for (tExeObjItem* child : item.GetList()->GetItems()) c.Children.push_back(ListRowOf(*child));
            break;
        case ViewerKind::Bitmap: {
            tBitmap bitmap;
            AsResource(item).AssignTo(bitmap);
            c.Picture = std::move(bitmap.Image);
            break;
        }
        case ViewerKind::Icon:
        case ViewerKind::Cursor:
        case ViewerKind::Jpeg: {
            tPicture picture;
            AsResource(item).AssignTo(picture);
            c.Picture = std::move(picture.Image);
            break;
        }
        case ViewerKind::Menu:
        case ViewerKind::StringTable:
            AsResource(item).AssignTo(c.Lines);
            break;
        case ViewerKind::Form:
            for (const std::string& line : SplitFormLines(FormStreamToText(AsResource(item).Bytes())))
                c.Lines.push_back(DisplayText(line));
            break;
        case ViewerKind::Version:
            if (auto info = ReadFileVersionInfo(item.OwnerImage())) {
                const std::string& file = item.OwnerImage().FileName;
                // The timestamp function may be empty, and calling an empty std::function would
                // throw; VersionRows then gets an empty string.
                c.Rows = VersionRows(*info, timestamp ? timestamp(FileTimestamp(file)) : std::string());
            }
            break;
        case ViewerKind::Header:
            c.Rows = HeaderRows(item);
            break;
        case ViewerKind::Sections:
            c.Sections = SectionRows(item);
            break;
        default:
            break;
    }
    return c;
}

}  // namespace trovex
