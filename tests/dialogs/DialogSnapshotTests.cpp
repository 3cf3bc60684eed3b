// The scan's dialog pictures: written beside the .DLG as BMP or progressive
// JPEG, the log lines when the file or the dialog cannot be used, and real
// executables' dialogs end to end.
#include <filesystem>

#include <gtest/gtest.h>

#include "DialogFixtures.h"
#include <QFontDatabase>

#include "QtTestApp.h"
#include "dialogs/DialogFonts.h"
#include "dialogs/QtDialogRenderer.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "exeimage/ResourceLookup.h"
#include "grab/DialogSnapshot.h"
#include "grab/GrabEngine.h"
#include "platform/Pictures.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

using test::Bytes;
using test::DlgTemplate;

// A host that renders with Qt, or, as a host without windows does, not at
// all.
class SnapshotHost : public GrabHost {
public:
    explicit SnapshotHost(bool render) : render_(render) {}
    bool Confirm(const std::string&) override { return true; }
    void ShowMessage(MessageKind, const std::string&) override {}
    bool MoveToTrash(const std::string&) override { return false; }
    bool RenderDialog(tExeImage& image, tResourceItem& dialog, int& stripped, Pixmap& picture) override {
        if (!render_) return false;
        ++Rendered;
        return renderer_.RenderDialog(image, dialog, stripped, picture);
    }
    int Rendered = 0;

private:
    bool render_;
    QtDialogRenderer renderer_;
};

class DialogSnapshots : public ::testing::Test {
protected:
    void SetUp() override {
        test::TestApp();
        DlgTemplate good;
        good.Style = test::kPopupDialog;
        good.Caption = "Snapshot";
        good.Cx = 120;
        good.Cy = 60;
        good.Items = {test::Button(0x1, "OK", 1), test::Item(std::uint32_t{0x82}, 0, "Hello", 7, 30, 80, 8)};
        DlgTemplate bad = good;
        bad.Items.insert(bad.Items.begin(), test::Item(std::string("NoSuchClass"), 0));
        test::PeBuilder pe;
        pe.Add(std::uint32_t{5}, std::uint32_t{100}, test::BuildClassicDialog(good));
        pe.Add(std::uint32_t{5}, std::uint32_t{101}, test::BuildClassicDialog(bad));
        file_ = dir_.Write("app.exe", pe.Build());
        settings_.ShowMsgs = true;
        settings_.SaveFrmBmp = true;
        settings_.CurrentFile = file_;
    }

    // Runs the snapshot step for dialog `name` of the scanned file; returns
    // the log lines.
    std::vector<std::string> Snapshot(const std::string& name, GrabHost& host, const std::string& target) {
        tExeImage image(file_);
        tResourceItem* item = FindResource(image, 5, name);
        EXPECT_TRUE(item);
        GrabEngine engine(settings_, host, dir_ / "Trovex.INI", dir_ / "Trovex.LOG");
        SnapshotDialog(engine, *item, target);
        return {engine.Lines().Lines().begin(), engine.Lines().Lines().end()};
    }

    test::TempDir dir_;
    std::string file_;
    AppSettings settings_;
};

TEST_F(DialogSnapshots, BitmapBesideTheDlgFile) {
    SnapshotHost host(true);
    std::string target = dir_ / "100.DLG";
    EXPECT_TRUE(Snapshot("#100", host, target).empty());
    Bytes bmp = test::ReadFileBytes(dir_ / "100.BMP");
    ASSERT_FALSE(bmp.empty());
    Pixmap picture = DecodeBmpFile(ByteView(bmp.data(), bmp.size()));
    // 120 x 60 dialog units of MS Shell Dlg 8, a 3-pixel frame, a caption.
    DialogTemplate t;
    t.HasFont = true;
    t.PointSize = 8;
    t.FontName = "MS Shell Dlg";
    DialogUnits u = DialogFonts::Units(DialogFonts::TemplateFont(t));
    EXPECT_EQ(picture.Width, u.ToPixelsX(120) + 6);
    EXPECT_EQ(picture.Height, u.ToPixelsY(60) + 6 + 19);
    // The caption bar is in the picture.
    EXPECT_EQ(picture.At(3, 4) & 0xFFFFFF, 0x0A246Au);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "100.JPG"));
}

TEST_F(DialogSnapshots, ProgressiveJpegOfTheConfiguredQuality) {
    SnapshotHost host(true);
    settings_.SaveFrmJPG = true;
    std::vector<std::size_t> sizes;
    for (int quality : {10, 95}) {
        settings_.JPGQuality = quality;
        std::string target = dir_ / ("q" + std::to_string(quality) + ".DLG");
        EXPECT_TRUE(Snapshot("#100", host, target).empty());
        Bytes jpeg = test::ReadFileBytes(dir_ / ("q" + std::to_string(quality) + ".JPG"));
        ASSERT_TRUE(IsJpeg(ByteView(jpeg.data(), jpeg.size())));
        // A progressive JPEG has a start-of-frame marker 0xFFC2.
        bool progressive = false;
        for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC2) progressive = true;
        EXPECT_TRUE(progressive) << quality;
        sizes.push_back(jpeg.size());
    }
    EXPECT_LT(sizes[0], sizes[1]);
}

TEST_F(DialogSnapshots, LogLinesWhenNothingCanBeDrawn) {
    SnapshotHost host(true);
    std::string target = dir_ / "101.DLG";
    EXPECT_EQ(Snapshot("#101", host, target), std::vector<std::string>{"Can't re-create this dialog."});
    EXPECT_FALSE(std::filesystem::exists(dir_ / "101.BMP"));

    // A host without windows cannot draw dialogs at all.
    SnapshotHost blind(false);
    EXPECT_EQ(Snapshot("#100", blind, dir_ / "blind.DLG"), std::vector<std::string>{"Can't re-create this dialog."});

    // The scanned file cannot be opened again as an executable.
    std::string stale = dir_ / "gone.DLG";
    settings_.CurrentFile = dir_ / "missing.exe";
    EXPECT_EQ(Snapshot("#100", host, stale), std::vector<std::string>{"Unable to load access dialogs of " + stale});

    // Without SaveFrmBmp the step does nothing.
    settings_.CurrentFile = file_;
    settings_.SaveFrmBmp = false;
    int before = host.Rendered;
    EXPECT_TRUE(Snapshot("#100", host, dir_ / "off.DLG").empty());
    EXPECT_EQ(host.Rendered, before);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "off.BMP"));
}

TEST_F(DialogSnapshots, SixteenBitFiles) {
    DlgTemplate t;
    t.Style = test::kPopupDialog;
    t.Caption = "Old";
    t.Font = "Helv";
    t.Items = {test::Button(0x1, "OK", 1)};
    test::NeBuilder ne;
    ne.Add(std::uint32_t{5}, std::uint32_t{1}, test::BuildWin16Dialog(t));
    file_ = dir_.Write("old.exe", ne.Build());
    settings_.CurrentFile = file_;
    SnapshotHost host(true);
    EXPECT_TRUE(Snapshot("1", host, dir_ / "1.DLG").empty());
    EXPECT_FALSE(test::ReadFileBytes(dir_ / "1.BMP").empty());
}

// Every dialog of the NSIS installer interfaces Debian ships is re-created
// whole, at the size its template gives.
TEST(RealDialogs, NsisInterfaces) {
    test::TestApp();
    std::string path = test::RealExecutable("/usr/share/nsis/Contrib/UIs/modern.exe");
    if (path.empty()) GTEST_SKIP() << "nsis is not installed";
    tExeImage image(path);
    ASSERT_EQ(image.Kind, ImageKind::PE);
    QtDialogRenderer renderer;
    int dialogs = 0;
    for (tExeObjItem* node : FindResource(image, 5, "#105")->Owner->GetItems()) {
        auto* item = dynamic_cast<tResourceItem*>(node);
        ASSERT_TRUE(item);
        int stripped = -1;
        Pixmap picture;
        EXPECT_TRUE(renderer.RenderDialog(image, *item, stripped, picture)) << item->GetName();
        EXPECT_EQ(stripped, 0) << item->GetName();
        EXPECT_FALSE(picture.IsNull());
        ++dialogs;
    }
    EXPECT_EQ(dialogs, 9);
    // Dialog 105, the installer's outer window: 331 x 222 units of MS Shell
    // Dlg 8 (6 x 13 pixels a unit pair) in a 3-pixel frame with a caption.
    DialogFonts::Ensure();
    if (!QFontDatabase::hasFamily("MS Sans Serif")) GTEST_SKIP() << "fonts-wine is not installed";
    Pixmap outer;
    int stripped = 0;
    ASSERT_TRUE(renderer.RenderDialog(image, *FindResource(image, 5, "#105"), stripped, outer));
    EXPECT_EQ(outer.Width, 497 + 6);
    EXPECT_EQ(outer.Height, 361 + 6 + 19);
}

}  // namespace
}  // namespace trovex
