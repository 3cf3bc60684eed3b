// The save command's rules: the dialog a page prepares and the form the
// accepted extension chooses.
#include <gtest/gtest.h>

#include "view/SaveRules.h"

namespace trovex {
namespace {

// One row feeds two calls: SaveDialogFor gets Page, Shown and HexTab, while ChooseSaveForm gets
// Page, Shown and Path. The form therefore follows from the file name the user accepted, not from
// the tab that was open.
struct RuleCase {
    ViewerPage Page;
    ShownKind Shown;
    // Reaches only the dialog, where it moves the default entry to the hex dump: 3 in the text
    // filter, 7 in the picture filter. The raw data filter stays at 0 either way.
    bool HexTab;
    const char* Path;
    // Use one of the three filter constants here, since the loop derives the expected default
    // extension by comparing this field with them.
    const char* Filter;  // the filter list the dialog gets
    int Entry;           // its default entry (0: left as it was)
    SaveForm Form;
    // True when the extension is not one the page offers for this kind. Form is still checked
    // then: a bitmap saved as .avi expects FileImage together with this flag.
    bool NotOffered;
};

using P = ViewerPage;
using K = ShownKind;
using F = SaveForm;

TEST(SaveRules, PageKindExtensionAndHexTabChooseDialogAndForm) {
    const RuleCase cases[] = {
        {P::Strings, K::StringTable, false, "/out/s.txt", kTextFilter, 1, F::Text, false},
        {P::Strings, K::StringTable, false, "/out/s.bin", kTextFilter, 1, F::FileImage, false},
        {P::Strings, K::Menu, true, "/out/m.hex", kTextFilter, 3, F::HexDump, false},
        {P::Strings, K::Form, false, "/out/f.dfm", kTextFilter, 1, F::Text, false},
        // A dot in a folder's name is no extension.
        {P::Strings, K::StringTable, false, "/my.bin/s", kTextFilter, 1, F::Text, false},
        {P::FileInfo, K::Version, false, "/out/v.txt", kTextFilter, 1, F::TableText, false},
        {P::FileInfo, K::Version, true, "/out/v.Hex", kTextFilter, 3, F::HexDump, false},
        {P::FileInfo, K::Other, false, "/out/t.bin", kTextFilter, 1, F::FileImage, false},
        {P::Multimedia, K::Bitmap, false, "/out/b.bmp", kPictureFilter, 1, F::FileImage, false},
        {P::Multimedia, K::Bitmap, false, "/out/b.jpg", kPictureFilter, 1, F::Jpeg, false},
        {P::Multimedia, K::Bitmap, false, "/out/b.bin", kPictureFilter, 1, F::FileImage, true},
        {P::Multimedia, K::Bitmap, false, "/out/b.avi", kPictureFilter, 1, F::FileImage, true},
        {P::Multimedia, K::Bitmap, false, "/out/b", kPictureFilter, 1, F::FileImage, true},
        {P::Multimedia, K::Jpeg, false, "/out/j.JPG", kPictureFilter, 2, F::FileImage, false},
        {P::Multimedia, K::Jpeg, false, "/out/j.bmp", kPictureFilter, 2, F::Bmp, false},
        {P::Multimedia, K::Icon, false, "/out/i.jpg", kPictureFilter, 3, F::Jpeg, false},
        {P::Multimedia, K::Icon, false, "/out/i.ico", kPictureFilter, 3, F::FileImage, false},
        {P::Multimedia, K::Icon, false, "/out/i.cur", kPictureFilter, 3, F::FileImage, true},
        {P::Multimedia, K::Cursor, false, "/out/c.cur", kPictureFilter, 4, F::FileImage, false},
        {P::Multimedia, K::Cursor, false, "/out/c.jpg", kPictureFilter, 4, F::Jpeg, false},
        {P::Multimedia, K::Cursor, false, "/out/c.bmp", kPictureFilter, 4, F::Bmp, false},
        {P::Multimedia, K::Cursor, false, "/out/c.ico", kPictureFilter, 4, F::FileImage, true},
        {P::Multimedia, K::Avi, false, "/out/v.jpg", kPictureFilter, 5, F::JpegFrames, false},
        {P::Multimedia, K::Avi, false, "/out/v.BMP", kPictureFilter, 5, F::BmpFrames, false},
        {P::Multimedia, K::Avi, false, "/out/v.avi", kPictureFilter, 5, F::FileImage, false},
        {P::Multimedia, K::Avi, true, "/out/v.hex", kPictureFilter, 7, F::HexDump, false},
        {P::Multimedia, K::Other, false, "/out/x.jpg", kPictureFilter, 6, F::Nothing, true},
        {P::Multimedia, K::Form, false, "/out/x.bmp", kPictureFilter, 6, F::FileImage, true},
        {P::HexView, K::Other, false, "/out/x.bin", kRawDataFilter, 0, F::FileImage, false},
        {P::HexView, K::Other, true, "/out/x.txt", kRawDataFilter, 0, F::HexDump, false},
        {P::Information, K::Dialog, false, "/out/d.BIN", kRawDataFilter, 0, F::FileImage, false},
        {P::Browser, K::Other, false, "/out/x", kRawDataFilter, 0, F::HexDump, false},
    };
    for (const RuleCase& c : cases) {
        // The path is what identifies a failing row, so keep it different in each one.
        SCOPED_TRACE(c.Path);
        SaveDialogSetup dialog = SaveDialogFor(c.Page, c.Shown, c.HexTab);
        EXPECT_EQ(dialog.Filter, c.Filter);
        EXPECT_EQ(dialog.DefaultEntry, c.Entry);
        // The default extension depends on the filter alone: a JPEG preselects entry 2 but still
        // gets "BMP".
        EXPECT_EQ(dialog.DefaultExtension, c.Filter == kTextFilter ? "TXT" : c.Filter == kPictureFilter ? "BMP" : "HEX");
        EXPECT_EQ(ChooseSaveForm(c.Page, c.Shown, c.Path), (SaveChoice{c.Form, c.NotOffered}));
    }
}

// The dot belongs to the extension, and the one in the folder my.files must not count when the
// file name has none.
TEST(SaveRules, ExtensionOfTheFileNameOnly) {
    EXPECT_EQ(UpperExtension("/home/ann/my.files/clip.jpg"), ".JPG");
    EXPECT_EQ(UpperExtension("/home/ann/my.files/clip"), "");
    EXPECT_EQ(WithoutExtension("/home/ann/my.files/clip.jpg"), "/home/ann/my.files/clip");
    EXPECT_EQ(WithoutExtension("/home/ann/my.files/clip"), "/home/ann/my.files/clip");
    // Only the last extension goes, so clip.tar.jpg keeps its .tar.
    EXPECT_EQ(WithoutExtension("clip.tar.jpg"), "clip.tar");
}

}  // namespace
}  // namespace trovex
