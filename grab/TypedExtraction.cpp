// The extraction of resources of the standard rendered types: cursor and
// icon images, bitmaps, menus, dialogs, string tables and fonts. Every item
// is handled on its own: whatever goes wrong with one is logged as one line
// and the scan goes on with the next.
#include <cstdint>
#include <vector>

#include "DialogSnapshot.h"
#include "DisabledBitmap.h"
#include "GlyphSplit.h"
#include "GrabEngine.h"
#include "IconToBitmap.h"
#include "OutputFile.h"
#include "OutputNaming.h"
#include "Sha256.h"
#include "exeimage/ResourceItem.h"
#include "platform/FolderWalk.h"
#include "platform/Pictures.h"

namespace trovex {

namespace {

using Bytes = std::vector<std::uint8_t>;

ByteView View(const Bytes& b) { return ByteView(b.data(), b.size()); }

// Shows an item's picture in the preview while the item is handled and
// clears it afterwards, however the handling ends.
class PreviewGuard {
public:
    explicit PreviewGuard(GrabHost& host) : host_(host) {}
    ~PreviewGuard() {
        if (!shown_) return;
        try {
            host_.ShowPreview(nullptr);
        } catch (...) {
        }
    }
    PreviewGuard(const PreviewGuard&) = delete;
    PreviewGuard& operator=(const PreviewGuard&) = delete;

    void Show(const Pixmap& picture) {
        shown_ = true;
        host_.ShowPreview(&picture);
    }

private:
    GrabHost& host_;
    bool shown_ = false;
};

// The target in `folder` for an item, with the prefix folder created.
std::string PrepareTarget(GrabEngine& engine, const std::string& folder, const std::string& prefix,
                          const std::string& name, std::uint32_t number, const char* extension) {
    CreateOutputFolder(JoinPath(folder, prefix));
    return TargetPath(engine.Settings(), folder, prefix, name, number, extension);
}

// With NoDupes on, a picture whose bytes were already written in this scan
// is passed over (the same toolbar pictures sit in hundreds of libraries).
// `digest` receives the bytes' fingerprint, so that a picture written after
// all is not hashed a second time.
bool AlreadyWritten(GrabEngine& engine, const std::string& name, ByteView bytes, Sha256Digest& digest) {
    if (!engine.Settings().NoDupes) return false;
    digest = Sha256(bytes);
    if (!engine.WrittenFiles().Holds(digest)) return false;
    engine.Log("skipped \"" + name + "\": already grabbed..");
    return true;
}

// The common write step of the picture kinds other than bitmaps: the first
// free name of the target's sequence. `digest` as AlreadyWritten gave it.
void WritePicture(GrabEngine& engine, const std::string& target, ByteView bytes, const Sha256Digest& digest) {
    std::string path = engine.WriteNewFile(target, bytes);
    if (engine.Settings().NoDupes) engine.WrittenFiles().Add(digest, path);
}

// ---------------------------------------------------------------------------
// Icons and cursors

// An icon image drawn onto IcoBmpBG as a bitmap in the IcoBmpDir folder,
// named by the icon's running number. It is a bitmap found and saved: the
// summary counts what was written where the user looks for it.
void ConvertIcon(GrabEngine& engine, const Pixmap& icon, const std::string& name, std::uint32_t number) {
    AppSettings& s = engine.Settings();
    GrabStats& stats = engine.Stats();
    ++stats.BitmapsFound;
    std::string prefix = DestinationPrefix(s, name, number, s.CurrentFile);
    Bytes bmp = EncodeBmp(IconToBitmap(icon, s.IcoBmpBG, s.Ico3D));
    std::string target = PrepareTarget(engine, s.IcoBmpDir, prefix, name, number, ".BMP");
    Sha256Digest digest;
    if (AlreadyWritten(engine, name, View(bmp), digest)) return;
    WritePicture(engine, target, View(bmp), digest);
    ++stats.BitmapsSaved;
}

// The running number of an icon image or group; it counts in IconsFound
// only when icons are saved.
std::uint32_t NextIconNumber(GrabStats& stats, bool saved) {
    if (saved) ++stats.IconsFound;
    return ++stats.IconsNumbered;
}

// An icon image (type 3) or a cursor image (type 1), as a single-image
// .ICO or .CUR file; icon images are also converted to bitmaps (Ico2Bmp).
void ExtractIconImage(GrabEngine& engine, tResourceItem& item, std::string& name, bool cursor) {
    AppSettings& s = engine.Settings();
    bool save = cursor ? s.SrchCUR : s.SrchICO;
    bool convert = !cursor && s.Ico2Bmp;
    if (!save && !convert) return;
    name = item.GetName();
    PreviewGuard preview(engine.Host());
    tPicture picture;
    item.AssignTo(picture);
    preview.Show(picture.Image);
    GrabStats& stats = engine.Stats();
    std::uint32_t number = cursor ? ++stats.CursorsFound : NextIconNumber(stats, save);
    if (save) {
        std::string prefix = DestinationPrefix(s, name, number, s.CurrentFile);
        const std::string& folder = cursor ? s.CurDir : s.IcoDir;
        std::string target = PrepareTarget(engine, folder, prefix, name, number, cursor ? ".CUR" : ".ICO");
        Bytes image = item.FileImage();
        // A copy already written is not converted again either.
        Sha256Digest digest;
        if (AlreadyWritten(engine, name, View(image), digest)) return;
        WritePicture(engine, target, View(image), digest);
        ++(cursor ? stats.CursorsSaved : stats.IconsSaved);
    }
    if (convert) ConvertIcon(engine, picture.Image, name, number);
}

// ---------------------------------------------------------------------------
// Bitmaps

void WriteGlyphs(GrabEngine& engine, const Pixmap& strip, const std::string& stripTarget) {
    std::vector<Pixmap> glyphs = SplitGlyphs(strip);
    int count = static_cast<int>(glyphs.size());
    for (int i = 0; i < count; ++i) {
        Bytes bmp = EncodeBmp(glyphs[static_cast<std::size_t>(i)], true);
        std::string path = GlyphPath(stripTarget, i + 1, count);
        engine.Log("writing " + path + " ..");
        WriteOutputFile(path, View(bmp));
        engine.Replaced(path);
    }
}

// The disabled-looking copy of a saved bitmap: the same file name in the
// DisabledDir folder (and the same prefix folder), replacing an older copy
// as the bitmap itself replaces older files.
void WriteDisabled(GrabEngine& engine, const Pixmap& bitmap, const std::string& prefix,
                   const std::string& savedTarget) {
    AppSettings& s = engine.Settings();
    std::string folder = JoinPath(s.DisabledDir, prefix);
    CreateOutputFolder(folder);
    std::string path = JoinPath(folder, savedTarget.substr(savedTarget.rfind('/') + 1));
    Bytes bmp = EncodeBmp(DisabledBitmap(bitmap));
    engine.Log("writing " + path + " ..");
    WriteOutputFile(path, View(bmp));
    engine.Replaced(path);
}

void ExtractBitmap(GrabEngine& engine, tResourceItem& item, std::string& name) {
    AppSettings& s = engine.Settings();
    if (!s.SrchBMP) return;
    name = item.GetName();
    PreviewGuard preview(engine.Host());
    tBitmap bitmap;
    item.AssignTo(bitmap);
    preview.Show(bitmap.Image);
    GrabStats& stats = engine.Stats();
    std::uint32_t number = ++stats.BitmapsFound;
    std::string prefix = DestinationPrefix(s, name, number, s.CurrentFile);
    const int width = bitmap.Image.Width, height = bitmap.Image.Height;
    const bool big = (s.MaxX > 0 && width > s.MaxX) || (s.MaxY > 0 && height > s.MaxY);
    std::string target;
    if (big) {
        CreateOutputFolder(JoinPath(s.BigBMPDir, prefix));
        if (s.BigBmpLogic) target = TargetPath(s, s.BigBMPDir, prefix, name, number, ".BMP");
    } else {
        target = PrepareTarget(engine, s.BmpDir, prefix, name, number, ".BMP");
    }
    if (target.empty()) {
        engine.Log("..skipped \"" + name + "\": size ..");
        return;
    }
    Bytes image = item.FileImage();
    if (s.NoDupes) {
        // The files of the name's sequence up to its first free name are
        // compared by size: one of the same size means the bitmap was
        // grabbed before; otherwise the first free name is taken.
        const std::string start = target;
        Sha256Digest digest;
        for (;;) {
            if (engine.Names().FreeBitmapName(start, width, height, [&] { engine.ProcessMessages(); }).empty()) {
                engine.Log("skipped \"" + name + "\": already grabbed..");
                return;
            }
            if (AlreadyWritten(engine, name, View(image), digest)) return;
            target = engine.Names().WriteNewBitmap(start, View(image), width, height, [&](const std::string& path) {
                engine.Log("writing " + path + " ..");
            });
            // "" when a file took the free name in between: it is compared too.
            if (!target.empty()) break;
        }
        engine.WrittenFiles().Add(digest, target);
    } else {
        // Without NoDupes a bitmap replaces an older file of its name.
        engine.Log("writing " + target + " ..");
        WriteOutputFile(target, View(image));
    }
    ++stats.BitmapsSaved;
    if (s.SplitGlyph) WriteGlyphs(engine, bitmap.Image, target);
    if (s.SrchDisabled) WriteDisabled(engine, bitmap.Image, prefix, target);
}

// ---------------------------------------------------------------------------
// Menus, dialogs, fonts and string tables

// The resource-script form of rendered menu lines: top-level pop-ups get
// their braces, the whole menu a MENU statement.
std::vector<std::string> MenuScript(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size() + 2);
    out.push_back("1 MENU\r\n{");
    for (const std::string& line : lines) {
        if (line.starts_with("POPUP"))
            out.push_back(line + "\r\n  {");
        else if (line.starts_with("ENDPOPUP"))
            out.push_back("  }\r\n");
        else
            out.push_back(line);
    }
    out.push_back("}");
    return out;
}

void ExtractMenu(GrabEngine& engine, tResourceItem& item, std::string& name) {
    AppSettings& s = engine.Settings();
    if (!s.SrchMenu) return;
    name = item.GetName();
    std::uint32_t number = ++engine.Stats().OthersFound;
    std::string prefix = DestinationPrefix(s, name, number, s.CurrentFile);
    std::string target = PrepareTarget(engine, s.MenuDir, prefix, name, number, ".MNU");
    // Rendered before anything is written or counted: a damaged menu leaves
    // no empty file behind.
    tStrings lines;
    item.AssignTo(lines);
    if (s.SaveMnuTxt) lines = MenuScript(lines);
    engine.WriteNewFile(target, ByteView(TextFileBytes(lines)));
    ++engine.Stats().OthersSaved;
}

// Dialogs and fonts: the resource's bytes as they are.
void ExtractRaw(GrabEngine& engine, tResourceItem& item, std::string& name, bool dialog) {
    AppSettings& s = engine.Settings();
    if (!(dialog ? s.SrchDlg : s.SrchFont)) return;
    name = item.GetName();
    std::uint32_t number = ++engine.Stats().OthersFound;
    std::string prefix = DestinationPrefix(s, name, number, s.CurrentFile);
    std::string target =
        PrepareTarget(engine, dialog ? s.DlgDir : s.FontDir, prefix, name, number, dialog ? ".DLG" : ".TTF");
    target = engine.WriteNewFile(target, item.Bytes());
    ++engine.Stats().OthersSaved;
    if (dialog && s.SaveFrmBmp) SnapshotDialog(engine, item, target);
}

// One string of a table as one line: line breaks inside it are written as
// the two characters \r and \n.
std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// A string table as a text file: one string per line, with its id as the
// table renders it (16,  "Open") when SaveStrID is on, the bare text
// otherwise. Tables count with the other resources.
void ExtractStrings(GrabEngine& engine, tResourceItem& item, std::string& name) {
    AppSettings& s = engine.Settings();
    if (!s.SrchString) return;
    name = item.GetName();
    std::uint32_t number = ++engine.Stats().OthersFound;
    std::string prefix = DestinationPrefix(s, name, number, s.CurrentFile);
    std::string target = PrepareTarget(engine, s.StringDir, prefix, name, number, ".TXT");
    tStrings lines;
    item.AssignTo(lines);
    for (std::string& line : lines) {
        if (!s.SaveStrID) {
            // The rendered line is: id, a comma, two blanks, the text in quotes.
            std::size_t open = line.find(",  \"");
            if (open != std::string::npos && line.size() >= open + 5) line = line.substr(open + 4, line.size() - open - 5);
        }
        line = OneLine(line);
    }
    engine.WriteNewFile(target, ByteView(TextFileBytes(lines)));
    ++engine.Stats().OthersSaved;
}

void ReportInvalid(GrabEngine& engine, const std::string& name) {
    try {
        engine.Log("Resource \"" + name + "\" seems to be invalid or incompatible.");
    } catch (...) {
    }
}

}  // namespace

void ExtractTyped(GrabEngine& engine, tResourceItem& item) {
    std::string name;
    try {
        switch (item.ResType()) {
            case 1: ExtractIconImage(engine, item, name, true); break;
            case 2: ExtractBitmap(engine, item, name); break;
            case 3: ExtractIconImage(engine, item, name, false); break;
            case 4: ExtractMenu(engine, item, name); break;
            case 5: ExtractRaw(engine, item, name, true); break;
            case 6: ExtractStrings(engine, item, name); break;
            case 7:
            case 8: ExtractRaw(engine, item, name, false); break;
            default: break;  // groups (12, 14) arrive as lists, never as leaves
        }
    } catch (...) {
        ReportInvalid(engine, name);
    }
}

void ExtractPackedIcon(GrabEngine& engine, tResourceItem& group) {
    AppSettings& s = engine.Settings();
    if (!s.SrchICO && !s.Ico2Bmp) return;
    std::string name;
    try {
        name = group.GetName();
        std::vector<tExeObjItem*>& members = group.GetList()->GetItems();
        if (members.empty()) throw eExeError("The icon group \"" + name + "\" holds no images");
        std::vector<tResourceItem*> images;
        for (tExeObjItem* m : members) images.push_back(static_cast<tResourceItem*>(m));
        PreviewGuard preview(engine.Host());
        tPicture first;
        images.front()->AssignTo(first);
        preview.Show(first.Image);
        GrabStats& stats = engine.Stats();
        std::uint32_t number = NextIconNumber(stats, s.SrchICO);
        if (s.SrchICO) {
            std::string prefix = DestinationPrefix(s, name, number, s.CurrentFile);
            std::string target = PrepareTarget(engine, s.IcoDir, prefix, name, number, ".ICO");
            Bytes file = group.FileImage();
            Sha256Digest digest;
            if (AlreadyWritten(engine, name, View(file), digest)) return;
            WritePicture(engine, target, View(file), digest);
            ++stats.IconsSaved;
        }
        if (s.Ico2Bmp) {
            // Every image of the group, named by its size as split icons are.
            for (tResourceItem* image : images) {
                std::string imageName;
                try {
                    imageName = image->GetName();
                    tPicture picture;
                    image->AssignTo(picture);
                    ConvertIcon(engine, picture.Image, imageName, number);
                } catch (...) {
                    ReportInvalid(engine, imageName);
                }
            }
        }
    } catch (...) {
        ReportInvalid(engine, name);
    }
}

}  // namespace trovex
