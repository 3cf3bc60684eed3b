// The image viewer: fitting the picture, deleting its file.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "BrowserFixture.h"
#include "platform/IniFile.h"
#include "settings/AppSettings.h"
#include "widgets/TfrmImgShow.h"

namespace trovex::test {
namespace {

// Checks the viewer's fitting arithmetic on its own and its file handling through a real window.
// FitRect needs no viewer: it returns the target rectangle and reports through its last argument
// whether it had to shrink, and a picture that already fits stays at the top left instead of being
// centred. The fixture saves a picture in a temporary folder and points the trash there too;
// f.answer decides how a prompt is answered and f.Saw tells which prompts appeared.
TEST(ImageViewer, FitShrinksInStepsAndCentres) {
    const struct {
        QSize Picture, Display;
        bool Scaled;
        QRect Target;
    } cases[] = {
        {{100, 50}, {200, 200}, false, {0, 0, 100, 50}},
        {{200, 200}, {200, 200}, false, {0, 0, 200, 200}},
        // One step: 99 x 99; the halves of the margin are truncated, so the
        // picture is drawn over the whole display.
        {{102, 102}, {100, 100}, true, {0, 0, 100, 100}},
        // Twelve steps (0.98^12 = 0.785): 39 x 15, left (40-39)/2 = 0, top
        // (100-15)/2 = 42, right 40 - 0, bottom 100 - 42.
        {{50, 20}, {40, 100}, true, {QPoint(0, 42), QPoint(39, 57)}},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so a flag that FitRect leaves unset fails
        // the check.
        bool scaled = !c.Scaled;
        EXPECT_EQ(TfrmImgShow::FitRect(c.Picture, c.Display, &scaled), c.Target) << c.Picture.width();
        EXPECT_EQ(scaled, c.Scaled) << c.Picture.width();
    }
    // Large pictures: they fit, stay centred, keep their shape, and shrink
    // no further than needed.
    for (QSize picture : {QSize(4000, 3000), QSize(640, 4800), QSize(1001, 999)}) {
        QSize display(300, 200);
        bool scaled = false;
        QRect r = TfrmImgShow::FitRect(picture, display, &scaled);
        EXPECT_TRUE(scaled);
        EXPECT_LE(std::abs(r.left() - (display.width() - 1 - r.right())), 1);
        EXPECT_LE(std::abs(r.top() - (display.height() - 1 - r.bottom())), 1);
        EXPECT_NEAR(double(r.width()) / r.height(), double(picture.width()) / picture.height(), 0.05);
        int w = r.width(), h = r.height();
        // Undoing one step, a division by 0.98, must bring at least one side to the display's
        // edge. The 2 pixels allow for truncation: for a display height of 200, 195 passes (198.98
        // > 198) while 194 (197.96) passes only if the width does.
        EXPECT_TRUE(w / 0.98 > display.width() - 2 || h / 0.98 > display.height() - 2) << w << "x" << h;
    }
}

class ImageViewerDelete : public ::testing::Test {
protected:
    void SetUp() override {
        data = f.dir / "data";
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        path = QString::fromStdString(f.dir / "pictures/photo.png");
        // QImage::save creates no folders, so this file is written first to bring the pictures
        // folder into being.
        f.dir.Write("pictures/.keep", "");
        ASSERT_TRUE(picture.save(path, "PNG"));
    }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }

    BrowserFixture f;
    std::string data;
    QString path;
};

TEST_F(ImageViewerDelete, RecycleMovesToTheTrashOtherwiseDeletes) {
    for (bool recycle : {true, false}) {
        ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32).save(path, "PNG"));
        Settings().Recycle = recycle;
        TfrmImgShow viewer(path);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
        ASSERT_FALSE(viewer.Display().isNull());
        viewer.DeleteFile();
        EXPECT_TRUE(f.Saw(PromptKind::YesNo, QStringLiteral("Are you sure?")));
        EXPECT_FALSE(QFile::exists(path)) << recycle;
        EXPECT_EQ(QFile::exists(QString::fromStdString(data + "/Trash/files/photo.png")), recycle);
        QImage shown = viewer.Display();
        EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black)) << "the picture is crossed out";
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, 0), QColor(Qt::black));
        // Without this the second pass, which expects no copy in the trash, would find the one
        // left by the first.
        QFile::remove(QString::fromStdString(data + "/Trash/files/photo.png"));
    }
}

TEST_F(ImageViewerDelete, NoKeepsTheFileAFailureIsReported) {
    TfrmImgShow viewer(path);
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.Picture().size(), QSize(300, 200));
    QImage before = viewer.Display();
    f.answer = false;
    viewer.DeleteFile();
    EXPECT_TRUE(QFile::exists(path));
    f.answer = true;
    // The file vanishes behind the viewer's back, so the confirmed deletion has nothing to delete
    // and must fail.
    QFile::remove(path);
    viewer.DeleteFile();
    EXPECT_TRUE(f.Saw(PromptKind::Error, QStringLiteral("Unable to delete ")));
    EXPECT_EQ(viewer.Display(), before);
}

TEST_F(ImageViewerDelete, PlaceKeptInTheSettings) {
    {
        TfrmImgShow viewer(path);
        viewer.setGeometry(40, 50, 400, 300);
    }
    // Left, top, right and bottom, with the far edges exclusive: 40 + 400 = 440 and 50 + 300 =
    // 350.
    EXPECT_EQ(IniFile(f.ini).ReadString("frmImgView", "NormPos", ""), "40,50,440,350");
    TfrmImgShow again(path);
    EXPECT_EQ(again.geometry(), QRect(40, 50, 400, 300));
}

}  // namespace
}  // namespace trovex::test
