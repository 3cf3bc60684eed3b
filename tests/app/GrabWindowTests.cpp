#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QListView>
#include <QMediaDevices>
#include <QTest>
#include <QToolButton>

#include "AppFixture.h"
#include "app/LogListModel.h"
#include "app/TfrmGrab.h"
#include "platform/ByteWriter.h"
#include "media/MidiSoundSource.h"
#include "platform/Pictures.h"
#include "tests/support/ClipBuilder.h"
#include "tests/support/SoundBuilder.h"
#include "widgets/ClipDisplay.h"
#include "widgets/ClipPlayer.h"
#include "widgets/MediaPlayerBar.h"
#include "widgets/PreviewKind.h"
#include "widgets/PreviewPanel.h"

namespace trovex::test {
namespace {

TEST(GrabWindow, LogListMirrorsTheCapAndStaysFast) {
    AppFixture f;
    TfrmGrab grab;
    grab.resize(800, 500);
    grab.show();
    ScanLog& log = grab.Engine().Lines();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 30005; ++i) log.AddLine("line " + std::to_string(i));
    grab.ProcessMessages();
    qint64 ms = t.elapsed();
    // The list never holds more than 30001 lines; the oldest went first.
    ASSERT_EQ(grab.LogModel().rowCount(), 30001);
    EXPECT_EQ(log.Lines().size(), 30001u);
    EXPECT_EQ(grab.LogModel().Line(0), "line 4");
    EXPECT_EQ(grab.LogModel().Line(30000), "line 30004");
    // 30005 lines with trimming and scrolling in well under the time of a
    // scan that produces them (a scan of real files takes minutes).
    EXPECT_LT(ms, 5000) << ms << " ms";
    std::printf("30005 log lines added, trimmed and scrolled in %lld ms\n", static_cast<long long>(ms));
    log.Clear();
    EXPECT_EQ(grab.LogModel().rowCount(), 0);

    // The same during a scan, with the event pump (and its scrolling) after
    // every other line, as a scan of small files does it.
    grab.SetScanning(true);
    t.restart();
    for (int i = 0; i < 31000; ++i) {
        log.AddLine("scan " + std::to_string(i));
        if (i % 2 == 1) grab.ProcessMessages();
    }
    ms = t.elapsed();
    grab.SetScanning(false);
    ASSERT_EQ(grab.LogModel().rowCount(), 30001);
    EXPECT_EQ(grab.LogModel().Line(0), "scan 999");
    EXPECT_LT(ms, 20000) << ms << " ms";
    std::printf("31000 log lines with 15500 event pumps in %lld ms\n", static_cast<long long>(ms));
}

// A .CUR file: the icon directory (type 2, hot spot in the entry) and one
// 2 x 2 image, 32 bits with its AND mask.
std::vector<std::uint8_t> CursorFile() {
    ByteWriter w;
    w.U16(0);
    w.U16(2);
    w.U16(1);
    w.U8(2);
    w.U8(2);
    w.U8(0);
    w.U8(0);
    w.U16(1);  // hot spot x
    w.U16(1);  // hot spot y
    std::uint32_t dibSize = 40 + 2 * 2 * 4 + 2 * 4;
    w.U32(dibSize);
    w.U32(6 + 16);
    w.U32(40);
    w.U32(2);
    w.U32(4);  // image and mask
    w.U16(1);
    w.U16(32);
    w.U32(0);
    w.U32(0);
    w.U32(0);
    w.U32(0);
    w.U32(0);
    w.U32(0);
    for (std::uint32_t px : {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu}) w.U32(px);
    for (int row = 0; row < 2; ++row) w.U32(0);
    return w.Take();
}

TEST(GrabWindow, PreviewByExtension) {
    const std::pair<const char*, PreviewKind> kinds[] = {
        {"/o/A.BMP", PreviewKind::Picture},  {"/o/a.bmp", PreviewKind::Picture},  {"/o/x.JPEG", PreviewKind::Picture},
        {"/o/x.WMF", PreviewKind::Picture},  {"/o/x.ICO", PreviewKind::Picture},  {"/o/x.CUR", PreviewKind::Cursor},
        {"/o/x.DLG", PreviewKind::Dialog},   {"/o/x.AVI", PreviewKind::Media},    {"/o/x.wav", PreviewKind::Media},
        {"/o/x.MPG", PreviewKind::Media},    {"/o/x.MOV", PreviewKind::Media},    {"/o/x.Txt", PreviewKind::Text},
        {"/o/x.MID", PreviewKind::Media},    {"/o/x.mp3", PreviewKind::Media},
        {"/o/x.MNU", PreviewKind::Text},     {"/o/x.RegStruct", PreviewKind::Text}, {"/o/x.HTT", PreviewKind::Text},
        {"/o/x.RTF", PreviewKind::Text},     {"/o/x.EXE", PreviewKind::None},     {"/o.d/noext", PreviewKind::None},
    };
    for (auto [path, kind] : kinds) EXPECT_EQ(PreviewKindOf(QString::fromLatin1(path)), kind) << path;
    EXPECT_EQ(PreviewPathOfLine("writing /Out/Mixed/Pic_1.BMP .."), "/Out/Mixed/Pic_1.BMP");
    EXPECT_EQ(PreviewPathOfLine("scanning /x/*.EXE .."), " /x/*.EXE");

    AppFixture f;
    Pixmap red(3, 2, 0xFFFF0000);
    std::string bmp = f.dir.Write("out/Mixed/Pic.BMP", EncodeBmp(red));
    std::string cur = f.dir.Write("out/c.CUR", CursorFile());
    std::string txt = f.dir.Write("out/t.Txt", "first\n\n\nsecond\r\n");
    std::string rtf = f.dir.Write("out/r.RTF", "{\\rtf1 x}\n");
    std::string dlg = f.dir.Write("out/d.DLG", "DIALOG");
    f.dir.Write("out/d.BMP", EncodeBmp(Pixmap(5, 4, 0xFF00FF00)));
    std::string wav = f.dir.Write("out/s.WAV", "RIFF");

    TfrmGrab grab;
    grab.show();
    PreviewPanel& panel = grab.Preview();
    auto line = [](const std::string& path) { return "writing " + path + " .."; };
    auto preview = [&](const std::string& path) {
        grab.LogAdded(line(path), false);
        grab.LogList().setCurrentIndex(grab.LogModel().index(grab.LogModel().rowCount() - 1));
        grab.RunPreview();
    };
    // The file name's case is kept: upper-casing would name another file.
    preview(bmp);
    EXPECT_EQ(panel.Shown(), PreviewKind::Picture);
    EXPECT_TRUE(panel.PictureVisible());
    EXPECT_EQ(panel.Picture().size(), QSize(3, 2));
    EXPECT_EQ(panel.Picture().pixel(0, 0), 0xFFFF0000u);
    preview(cur);
    EXPECT_EQ(panel.Shown(), PreviewKind::Cursor);
    EXPECT_EQ(panel.Picture().size(), QSize(2, 2));
    preview(txt);
    EXPECT_TRUE(panel.TextVisible());
    EXPECT_FALSE(panel.PictureVisible());
    EXPECT_EQ(panel.Text(), "first\nsecond\n");
    preview(rtf);
    EXPECT_EQ(panel.Text(), "[Please use Wordpad for better viewing]\n{\\rtf1 x}\n");
    preview(dlg);
    EXPECT_EQ(panel.Shown(), PreviewKind::Dialog);
    EXPECT_EQ(panel.Picture().size(), QSize(5, 4));
    preview(wav);
    EXPECT_EQ(panel.Shown(), PreviewKind::None);
    EXPECT_FALSE(panel.PictureVisible());
    EXPECT_FALSE(panel.TextVisible());
    preview(f.dir / "out/missing.BMP");
    EXPECT_FALSE(panel.PictureVisible());
    // No preview while a scan runs.
    grab.LogAdded(line(bmp), false);
    grab.LogList().setCurrentIndex(grab.LogModel().index(grab.LogModel().rowCount() - 1));
    grab.SetScanning(true);
    grab.RunPreview();
    EXPECT_FALSE(panel.PictureVisible());
    grab.SetScanning(false);
}

// The preview plays a clip it finds in the log (at its natural size from
// (2, 2) of the panel, the buttons 40 pixels above the bottom), plays
// sounds, and beeps at a damaged clip.
TEST(GrabWindow, PreviewPlaysClipsAndSounds) {
    AppFixture f;
    PaletteClip clip = CountingClip(32, 24, 6);
    AviOptions fast;
    fast.Codec = AviCodec::Video1;
    fast.FramesPerSecond = 50;
    std::string avi = f.dir.Write("out/Clip_1.AVI", BuildAvi(clip, fast));
    std::string wav = f.dir.Write("out/Sound_1.WAV", BuildWave(11025, 1, SineTone(11025, 440, 0.2)));
    std::string mid = f.dir.Write("out/Tune_1.MID", BuildMidi());
    std::vector<std::uint8_t> damaged = BuildAvi(clip, fast);
    damaged.resize(200);
    std::string bad = f.dir.Write("out/Bad_1.AVI", damaged);

    TfrmGrab grab;
    grab.resize(800, 500);
    grab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grab));
    PreviewPanel& panel = grab.Preview();
    ClipPlayer& player = panel.Player();
    auto preview = [&](const std::string& path) {
        grab.LogAdded("writing " + path + " ..", false);
        grab.LogList().setCurrentIndex(grab.LogModel().index(grab.LogModel().rowCount() - 1));
        grab.RunPreview();
    };

    preview(avi);
    EXPECT_EQ(panel.Shown(), PreviewKind::Media);
    EXPECT_TRUE(player.HasVideo());
    EXPECT_EQ(player.FrameCount(), 6);
    EXPECT_TRUE(panel.Display().isVisible());
    EXPECT_FALSE(panel.PictureVisible());
    MediaPlayerBar& bar = panel.PlayerBar();
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.y(), panel.height() - 40);
    EXPECT_EQ(bar.x(), (panel.width() - bar.width()) / 2);
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Playing);
    EXPECT_FALSE(bar.PlayButton()->isEnabled());
    EXPECT_TRUE(bar.StopButton()->isEnabled());
    // It plays to the last frame and stops there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.GetState() == ClipPlayer::State::Stopped; }, 3000));
    EXPECT_EQ(player.Position(), 5);
    QImage shown = panel.Display().grab().toImage();
    Pixmap last = ExpectedFrame(clip, 5);
    for (auto [x, y] : {std::pair{0, 0}, {31, 23}, {5, 20}, {12, 3}})
        EXPECT_EQ(shown.pixel(2 + x, 2 + y), last.At(x, y)) << x << "," << y;
    EXPECT_TRUE(bar.PlayButton()->isEnabled());
    // Play again: back to the start.
    bar.PlayButton()->click();
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Playing);
    EXPECT_LE(player.Position(), 1);

    // A sound has no picture; without an audio output nothing plays, and
    // that is no error.
    preview(wav);
    EXPECT_EQ(panel.Shown(), PreviewKind::Media);
    EXPECT_FALSE(player.HasVideo());
    EXPECT_FALSE(panel.Display().isVisible());
    EXPECT_TRUE(bar.isVisible());
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_EQ(player.SoundState(), SoundPlayer::State::NoOutput);
    }

    if (!GeneralMidiSoundfont().empty()) {
        preview(mid);
        EXPECT_EQ(panel.Shown(), PreviewKind::Media);
        EXPECT_TRUE(player.HasSound());
    }

    preview(bad);
    EXPECT_EQ(panel.Shown(), PreviewKind::None);
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Closed);
    EXPECT_FALSE(bar.isVisible());

    // A scan closes the clip.
    preview(avi);
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Playing);
    grab.SetScanning(true);
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Closed);
    EXPECT_FALSE(panel.Display().isVisible());
    grab.SetScanning(false);
}

}  // namespace
}  // namespace trovex::test
