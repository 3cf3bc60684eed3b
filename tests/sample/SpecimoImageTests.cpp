// Specimo.EXE as the resource browser sees it: its types, its pictures and
// clip recognised by content, the icon captions and the version resource.
#include <gtest/gtest.h>

#include <map>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/VersionResource.h"
#include "grab/EmbeddedSignatures.h"
#include "settings/SettingsVersion.h"

namespace trovex {
namespace {

// Loads the program once per test and indexes its resource types by name. The map holds plain
// pointers to items obtained from image, so they are for use only while this object lives. image
// is initialised before the constructor body walks its resources.
struct Specimo {
    tExeImage image{SPECIMO_EXE};
    std::map<std::string, tExeObjItem*> types;

    Specimo() {
        for (tExeObjItem* t : image.GetResources()->GetItems()) types[t->GetName()] = t;
    }
    // Returns null when no item has the name or when the item found isn't a tResourceItem. An
    // unknown type is different: at throws for it.
    tResourceItem* Find(const std::string& type, const std::string& name) {
        for (tExeObjItem* r : types.at(type)->GetList()->GetItems())
            if (r->GetName() == name) return dynamic_cast<tResourceItem*>(r);
        return nullptr;
    }
};

TEST(SpecimoImage, TypesAndContents) {
    Specimo s;
    ASSERT_EQ(s.image.Kind, ImageKind::PE);
    EXPECT_FALSE(s.image.IsPE32Plus());
    for (const char* t : {"AVI", "Bitmap", "Icon", "Cursor", "RCData", "String", "Version", "EXE Objects"})
        EXPECT_TRUE(s.types.count(t)) << t;

    tResourceItem* jpeg = s.Find("RCData", "JPEG1");
    ASSERT_NE(jpeg, nullptr);
    // The resource type RCData says nothing about the content, so the kind has to come from the
    // bytes themselves.
    EXPECT_EQ(RecogniseEmbedded(jpeg->Bytes()).Kind, SignatureKind::Jpeg);
    tPicture picture;
    jpeg->AssignTo(picture);
    EXPECT_EQ(picture.Image.Width, 800);
    EXPECT_EQ(picture.Image.Height, 600);

    tResourceItem* clip = s.Find("AVI", "VIDEO1");
    ASSERT_NE(clip, nullptr);
    ByteView avi = clip->Bytes();
    EXPECT_EQ(RecogniseEmbedded(avi).Kind, SignatureKind::Avi);
    // The main header follows "RIFF" size "AVI " "LIST" size "hdrl" "avih" size.
    ASSERT_GT(avi.Size(), 56u);
    // The RIFF header takes 12 bytes and the LIST header another 12, which puts "avih" at 24 and
    // its data at 32. The frame count, 16 bytes into that data, is therefore read at 48.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(avi.Data()) + 24, 4), "avih");
    EXPECT_EQ(avi.U32(32), 100000u);  // microseconds per frame: 10 frames per second
    EXPECT_EQ(avi.U32(48), 50u);      // frames

    tBitmap bitmap;
    s.Find("Bitmap", "BITMAP1")->AssignTo(bitmap);
    EXPECT_EQ(bitmap.Image.Width, 256);
    // The same object is assigned again, so the new size also shows that the earlier picture was
    // replaced.
    s.Find("Bitmap", "BITMAP2")->AssignTo(bitmap);  // RLE8
    EXPECT_EQ(bitmap.Image.Width, 88);
    EXPECT_EQ(bitmap.Image.Height, 32);
}

TEST(SpecimoImage, IconCaptionsAndCursors) {
    Specimo s;
    std::vector<std::string> icon3;
    for (tExeObjItem* i : s.Find("Icon", "ICON3")->GetList()->GetItems()) icon3.push_back(i->GetName());
    // The captions follow the order of the images in the group. They repeat the colour count of
    // the directory, where 256 colours are stored as 0, hence "0 Colors" for the 8-bit images.
    EXPECT_EQ(icon3, (std::vector<std::string>{"32 X 32 16 Colors", "16 X 16 16 Colors", "48 X 48 16 Colors",
                                               "32 X 32 0 Colors", "16 X 16 0 Colors", "48 X 48 0 Colors"}));
    EXPECT_EQ(s.Find("Icon", "ICON1")->Child(0)->GetName(), "32 X 32 0 Colors");
    std::vector<std::string> cursors;
    for (tExeObjItem* c : s.types.at("Cursor")->GetList()->GetItems()) {
        cursors.push_back(c->GetName());
        EXPECT_EQ(c->Child(0)->GetName(), "32 X 32 1 Bit(s)");
        // The file has 22 bytes of header and entry. The resource's 308 bytes begin with a 4-byte
        // hot spot, which a .cur file keeps in its entry instead, so 304 bytes of image remain: 40
        // + 8 + 128 + 128. The total is 326.
        EXPECT_EQ(c->FileImage().size(), 22u + 308 - 4);
    }
    EXPECT_EQ(cursors, (std::vector<std::string>{"32762", "32763", "32764", "32765", "32766", "32767"}));
}

TEST(SpecimoImage, VersionInformation) {
    std::uint16_t parts[4] = {};
    // Must succeed before parts is used, or the text below would be built from the zeros it starts
    // with.
    ASSERT_TRUE(ReadFixedFileVersion(SPECIMO_EXE, parts));
    char text[32];
    std::snprintf(text, sizeof text, "%04d.%04d.%04d.%04d", parts[0], parts[1], parts[2], parts[3]);
    EXPECT_STREQ(text, "0001.0000.0002.0001");
    EXPECT_EQ(VersionFromFile(SPECIMO_EXE), (FileVersion{1, 0, 2, 1}));
    // A file that can't be opened gives a default FileVersion and no exception.
    EXPECT_EQ(VersionFromFile("/nonexistent/file.exe"), FileVersion{});
    Specimo s;
    tVersionInfo info = ParseVersionInfo(
        dynamic_cast<tResourceItem*>(s.types.at("Version")->Child(0))->Bytes(), true);
    EXPECT_EQ(info.FileOS, 4u);
    EXPECT_EQ(info.FileType, 1u);
    EXPECT_EQ(info.FileFlags, 0u);
    const std::pair<const char*, const char*> strings[] = {
        {"FileDescription", "Trovex Test program"},
        {"FileVersion", "1.0.2.1"},
        {"InternalName", "Trovex"},
        {"OriginalFilename", "Specimo.EXE"},
        {"ProductName", "Test application for resource browsing"},
        {"ProductVersion", "1.0.0.0"},
        {"Comments", "Browse this EXE file with Trovex!"},
    };
    // The expected values are literals, so a changed version resource has to be changed here too.
    for (auto [key, value] : strings) EXPECT_EQ(info.Value(key), value) << key;
    for (const auto& e : info.Strings) EXPECT_EQ(e.Block, "040904E4");
    // Only the presence of a company name is required; its text is left open.
    EXPECT_FALSE(info.Value("CompanyName").empty());
}

}  // namespace
}  // namespace trovex

#include "grab/FormStreamToText.h"

namespace trovex {
namespace {

// Runs the real form resource through the converter and checks the start, some lines and the end
// of the text, not the whole of it.
TEST(SpecimoImage, FormResourceConvertsToItsText) {
    Specimo s;
    tResourceItem* form = s.Find("RCData", "TFORM1");
    ASSERT_NE(form, nullptr);
    std::string text = FormStreamToText(form->Bytes());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(text.rfind("object Form1: TForm1\r\n", 0), 0u);
    // The indentation is part of the check: two spaces for a property of the form, four for one of
    // a child object.
    for (const char* line : {"  Caption = 'Test program for Trovex'\r\n", "  ClientWidth = 441\r\n",
                             "  ClientHeight = 118\r\n", "  Font.Name = 'Arial'\r\n", "    Picture.Data = {\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // "end" with its line break is 5 characters, so this compares exactly the tail and allows
    // nothing after the closing line.
    EXPECT_EQ(text.substr(text.size() - 5), "end\r\n");
}

}  // namespace
}  // namespace trovex
