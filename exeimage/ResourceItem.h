// The resource part of the tree: lists of resource types and of the
// resources of one type, for PE and NE files alike, and the classes that
// render standard resource types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ExeImage.h"

namespace trovex {

// The standard resource type ids 0..16 and their names ("Bitmap", "Icon"...).
const char* ResourceTypeName(std::uint32_t id);

class tResourceList : public tExeObjList {
public:
    // owner: nullptr for the image's top-level list, else the node the list
    // belongs to. directory: PE: the directory table; NE: the resource table
    // (top level) or the type record.
    tResourceList(tExeObjItem* owner, tExeImage& image, ViewOffset directory);

    std::vector<tExeObjItem*>& GetItems() override;
    // Appends the "EXE Objects" branch (top-level list only).
    void AppendExeObjects();

    ViewOffset PEDirectory = kNil;
    ViewOffset NEEntries = kNil;
    std::uint32_t ListResType = 0;

protected:
    bool built_ = false;

private:
    void BuildPE();
    void BuildNE();
};

class tResourceItem : public tExeObjItem {
public:
    // `record`: PE: the 8-byte directory entry; NE: the type record (type
    // level) or the 12-byte resource record.
    tResourceItem(tExeObjList* owner, ViewOffset record);

    tExeObjList* GetList() override;
    std::string GetName() override;
    std::int64_t GetOffset() override;
    std::int64_t GetSize() override;
    bool IsList() override;
    ViewOffset GetData() override;
    int GetResType() override;
    void SaveToStream(std::vector<std::uint8_t>& stream) override;

    // Conversions: a bitmap from the file image; a picture from JPEG data;
    // text lines only for the classes that have them.
    virtual void AssignTo(tBitmap& target);
    virtual void AssignTo(tPicture& target);
    virtual void AssignTo(tStrings& target);

    bool IsTypeLevel() const;
    std::uint32_t ResType() const;
    std::uint32_t ResourceId();
    std::string ResourceLookupName();
    // The node's data bytes (GetSize bytes at GetData), checked against the file.
    ByteView Bytes();
    // The LANGID the resource is taken in (the image's preferred language
    // where it is stored, see ChooseLanguage); 0 for NE files and for nodes
    // whose children are directories.
    std::uint16_t Language();

    ViewOffset PEEntry = kNil;
    ViewOffset NEName = kNil;
    ViewOffset NEType = kNil;

protected:
    tResourceList* OwnerList() const;
    bool IsPE() const;
    bool IsNE() const;
    // PE: the sub-directory an entry points to, or kNil for a data entry.
    ViewOffset PESubDirectory();
    ViewOffset PEDataEntry();
    // PE: the entry of the language directory `languages` that stands for
    // the resource.
    ViewOffset PELanguageEntry(ViewOffset languages);
    // PE: whether the entry's children are directories (the structural
    // answer, whatever a subclass says of IsList).
    bool PEHasSubDirectories();
    std::uint32_t NEShift();
};

class tBitMapResource : public tResourceItem {
public:
    using tResourceItem::tResourceItem;
    void SaveToStream(std::vector<std::uint8_t>& stream) override;
};

// A single icon image (type 3); the base of the single cursor image.
class tIconResEntry : public tResourceItem {
public:
    using tResourceItem::tResourceItem;
    std::string GetName() override;
    void SaveToStream(std::vector<std::uint8_t>& stream) override;
    using tResourceItem::AssignTo;
    void AssignTo(tPicture& target) override;

    // The 14-byte entry of the group that refers to this image.
    ViewOffset GroupEntry = kNil;

protected:
    // Bytes before the bitmap header (the hot spot of a cursor).
    virtual std::size_t ImageSkip() const { return 0; }
};

class tCursorResEntry : public tIconResEntry {
public:
    using tIconResEntry::tIconResEntry;
    std::string GetName() override;
    void SaveToStream(std::vector<std::uint8_t>& stream) override;

    ViewOffset CursorGroupEntry = kNil;

protected:
    std::size_t ImageSkip() const override { return 4; }
};

// An icon group (type 14); the base of the cursor group.
class tIconResource : public tResourceItem {
public:
    using tResourceItem::tResourceItem;
    bool IsList() override { return true; }
    tExeObjList* GetList() override;
    void SaveToStream(std::vector<std::uint8_t>& stream) override;

protected:
    virtual bool IsCursorGroup() const { return false; }
};

class tCursorResource : public tIconResource {
public:
    using tIconResource::tIconResource;

protected:
    bool IsCursorGroup() const override { return true; }
};

// The members of an icon or cursor group.
class tIconResourceList : public tResourceList {
public:
    tIconResourceList(tExeObjItem* owner, tExeImage& image, ViewOffset directory, bool cursors);
    std::vector<tExeObjItem*>& GetItems() override;

private:
    bool cursors_;
};

class tCursorResourceList : public tIconResourceList {
public:
    tCursorResourceList(tExeObjItem* owner, tExeImage& image, ViewOffset directory)
        : tIconResourceList(owner, image, directory, true) {}
};

class tStringResource : public tResourceItem {
public:
    using tResourceItem::tResourceItem;
    using tResourceItem::AssignTo;
    void AssignTo(tStrings& target) override;
};

class tMenuResource : public tResourceItem {
public:
    using tResourceItem::tResourceItem;
    using tResourceItem::AssignTo;
    void AssignTo(tStrings& target) override;

    std::string Indent;
    int Level = 0;

private:
    // Adds an item's line and opens or closes levels; false once the menu
    // has ended.
    bool AddItem(tStrings& target, std::vector<bool>& endFlags, bool popup, bool last, bool separator,
                 const std::string& text, std::uint32_t id);
    // Closes the current level after its last item; false once the top
    // level is closed (the menu ends there).
    bool CloseLevels(tStrings& target, std::vector<bool>& endFlags);
};

}  // namespace trovex
