// The executable image model: one opened file presented as a tree of typed
// nodes (resources, headers, section table). Nodes and lists are built on
// first request and live until the image is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ByteView.h"
#include "platform/FileView.h"
#include "platform/Pixmap.h"

namespace trovex {

// The reader's error: damaged structures, reads past the end of the file,
// file images that cannot be written.
class eExeError : public std::runtime_error {
public:
    explicit eExeError(const std::string& what) : std::runtime_error(what) {}
};

// A conversion to a target that the item cannot render into.
class eConvertError : public std::runtime_error {
public:
    explicit eConvertError(const std::string& what) : std::runtime_error(what) {}
};

enum class ImageKind : std::uint8_t { None = 0, DOS = 1, NE = 2, PE = 3, LX = 4, LE = 5 };
const char* ImageKindName(ImageKind kind);

// Result of opening.
enum ImageStatus : std::uint32_t {
    StatusOk = 0,
    StatusUnknownHeader = 2,  // DOS header fine, new-header signature unknown
    StatusNoFile = 3,         // could not be opened, or empty
    StatusNotMZ = 8,          // no "MZ" at the start
};

// Offsets into the file's view; kNil stands for "no data".
using ViewOffset = std::uint64_t;
constexpr ViewOffset kNil = ~ViewOffset(0);

class tExeImage;
class tExeObjList;
class tResourceList;
class tResourceItem;

// Conversion targets of AssignTo.
struct tBitmap {
    Pixmap Image;
};
enum class tGraphicKind { None, Bitmap, Icon, Jpeg };
struct tPicture {
    tGraphicKind Kind = tGraphicKind::None;
    Pixmap Image;
    // An icon keeps its own size rather than the system's standard one.
    int Width = 0;
    int Height = 0;
};
using tStrings = std::vector<std::string>;

// Node kinds of the non-resource nodes.
enum : std::uint8_t {
    kNodeResource = 0,
    kNodeExeObjects = 2,
    kNodeHeaders = 3,
    kNodeSections = 4,
    kNodeHeader = 5,
    kNodeSectionTable = 6,
};

class tExeObjItem {
public:
    explicit tExeObjItem(tExeObjList* owner, ViewOffset data = kNil, std::uint8_t nodeKind = 0)
        : Owner(owner), NodeKind(nodeKind), Data(data) {}
    virtual ~tExeObjItem();
    tExeObjItem(const tExeObjItem&) = delete;
    tExeObjItem& operator=(const tExeObjItem&) = delete;

    virtual tExeObjList* GetList();
    virtual std::string GetName() = 0;
    virtual std::int64_t GetOffset();
    virtual std::int64_t GetSize();
    virtual bool IsList() = 0;
    virtual ViewOffset GetData();
    virtual int GetResType();
    // Appends the node's file image (by default GetSize bytes at GetData).
    virtual void SaveToStream(std::vector<std::uint8_t>& stream);
    virtual void AssignLVValues(tStrings& strings);
    virtual void AssignLVTable(tStrings& strings, std::string& text);

    // Item i of GetList().
    tExeObjItem* Child(int i);
    tExeImage& OwnerImage() const;
    ImageKind ImageKindOf() const;
    // The node's file image as one buffer.
    std::vector<std::uint8_t> FileImage();

    tExeObjList* Owner;
    std::unique_ptr<tExeObjList> ChildList;
    std::uint8_t NodeKind;
    ViewOffset Data;
};

class tExeObjList {
public:
    tExeObjList(tExeObjItem* owner, tExeImage& image, ViewOffset data, int type);
    virtual ~tExeObjList();
    tExeObjList(const tExeObjList&) = delete;
    tExeObjList& operator=(const tExeObjList&) = delete;

    virtual std::vector<tExeObjItem*>& GetItems();
    int Count();
    tExeObjItem* Item(int i);
    ImageKind Kind() const;

    // The node that owns this list; nullptr for the image's top-level list.
    tExeObjItem* OwnerItem;
    tExeImage& Image;
    ViewOffset Data;

protected:
    // Takes ownership of `item` and lists it.
    tExeObjItem* Add(std::unique_ptr<tExeObjItem> item);
    // Takes ownership of `item` without listing it.
    tExeObjItem* Keep(std::unique_ptr<tExeObjItem> item);

    std::vector<tExeObjItem*> Items;

private:
    std::vector<std::unique_ptr<tExeObjItem>> owned_;
};

class tRootItem : public tExeObjItem {
public:
    using tExeObjItem::tExeObjItem;
    std::string GetName() override;
    bool IsList() override { return true; }
};

class tHeaderItem : public tExeObjItem {
public:
    using tExeObjItem::tExeObjItem;
    std::string GetName() override;
    bool IsList() override { return false; }
    std::int64_t GetOffset() override;
};

class tDosHeaderItem : public tHeaderItem {
public:
    using tHeaderItem::tHeaderItem;
    void AssignLVValues(tStrings& strings) override;
};

class tNewHeaderItem : public tHeaderItem {
public:
    using tHeaderItem::tHeaderItem;
    void AssignLVValues(tStrings& strings) override;
};

class tSectionItem : public tExeObjItem {
public:
    using tExeObjItem::tExeObjItem;
    std::string GetName() override { return "Section"; }
    bool IsList() override { return false; }
};

class tPEObjectsItem : public tSectionItem {
public:
    using tSectionItem::tSectionItem;
    std::string GetName() override { return "Object Table"; }
    void AssignLVTable(tStrings& strings, std::string& text) override;
};

// One opened file. Never fails because of the file's content: the outcome
// is in Kind and Status.
class tExeImage {
public:
    // `preferredLanguage`: the LANGID its resources are taken in where a
    // resource is stored in several languages (ChooseLanguage); 0 takes the
    // first language stored.
    explicit tExeImage(const std::string& fileName, std::uint16_t preferredLanguage = 0);
    ~tExeImage();
    tExeImage(const tExeImage&) = delete;
    tExeImage& operator=(const tExeImage&) = delete;

    // The section table entry (40 bytes) named `name`, compared without
    // regard to case; kNil when absent. PE only.
    bool FindSection(const std::string& name, ViewOffset& header);
    tResourceList* GetResources();

    // The whole file.
    ByteView View() const { return file_.Bytes(); }
    // Offset of the section table and the number of its entries (PE only).
    ViewOffset SectionTable() const;
    int SectionCount() const;
    bool IsPE32Plus() const;

    std::string FileName;
    std::uint16_t PreferredLanguage = 0;
    ViewOffset DosHeader = kNil;
    ViewOffset PEHeader = kNil;
    ViewOffset NEHeader = kNil;
    std::unique_ptr<tResourceList> ResourceList;
    tResourceItem* IconImagesType = nullptr;
    tResourceItem* CursorImagesType = nullptr;
    ViewOffset ResourceDirectory = kNil;
    std::uint32_t ResourceSectionAddress = 0;
    ImageKind Kind = ImageKind::None;
    std::uint32_t Status = StatusOk;
    // Set when an icon or cursor group claims 256 or more images: that group
    // and every group asked after it have no members.
    bool DamagedGroups = false;
    // Resource nodes made so far (bounded against hostile directories).
    std::uint64_t ResourceNodeCount = 0;
    // Icon and cursor images by id, built when the first group asks.
    std::unordered_map<std::uint32_t, std::vector<tResourceItem*>> IconIndex, CursorIndex;

private:
    FileView file_;
};

}  // namespace trovex
