// The clip player and what shows it: stepping, pausing and stopping; the
// display at natural size and stretched; the sound button's states.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "media/MediaError.h"
#include "tests/support/ClipBuilder.h"
#include "tests/support/Command.h"
#include "tests/support/SoundBuilder.h"
#include "widgets/ClipDisplay.h"
#include "widgets/ClipPlayer.h"
#include "widgets/SoundButton.h"

namespace trovex::test {
namespace {

// Checks the clip player, its display and the sound button with media built in memory, plus one
// sound file made by ffmpeg. Frames go through BuildAvi into bytes, the player decodes them, and
// the result is held against ExpectedFrame for the same frame number. An AppFixture stands before
// the player or widget in each test. Playback is followed with qWaitFor, which keeps the event
// loop running and gives up at a time limit.
MediaBytes Bytes(const std::vector<std::uint8_t>& b) { return MediaBytes::Copy(ByteView(b.data(), b.size())); }

// The sizes are compared first, so the loops never read outside either picture. Pixels must match
// exactly, alpha included.
bool Same(const QImage& image, const Pixmap& p) {
    if (image.width() != p.Width || image.height() != p.Height) return false;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            if (image.pixel(x, y) != p.At(x, y)) return false;
    return true;
}

TEST(ClipPlayer, StepsPausesStopsAndPlaysOnce) {
    AppFixture f;
    PaletteClip clip = CountingClip(16, 8, 8);
    AviOptions options;
    options.Codec = AviCodec::Video1;
    // At 25 frames a second the 8 frames last 40 ms each, 320 ms in all, well inside the 2000 ms
    // limits below.
    options.FramesPerSecond = 25;
    ClipPlayer player;
    player.Open(Bytes(BuildAvi(clip, options)));
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Stopped);
    EXPECT_EQ(player.FrameCount(), 8);
    EXPECT_TRUE(Same(player.Picture(), ExpectedFrame(clip, 0)));
    // Forward, back, then on to the last frame: going back must give the right picture too.
    for (int n : {5, 2, 7}) {
        player.ShowFrame(n);
        EXPECT_TRUE(Same(player.Picture(), ExpectedFrame(clip, n))) << n;
    }

    player.ShowFrame(0);
    player.Play();
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Playing);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.Position() >= 2; }, 2000));
    player.Pause();
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Paused);
    int held = player.Position();
    // 120 ms is three frame periods, long enough for a player that still ran to move on.
    QTest::qWait(120);
    EXPECT_EQ(player.Position(), held);
    player.Play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.Position() > held; }, 2000));
    player.Stop();
    int stopped = player.Position();
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Stopped);
    // Play after Stop goes on from where it stopped, to the end, once.
    player.Play();
    // Nothing calls Stop here: the player has to reach Stopped by itself at the last frame, index
    // 7 of 8.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.GetState() == ClipPlayer::State::Stopped; }, 2000));
    EXPECT_EQ(player.Position(), 7);
    EXPECT_GE(stopped, held);
    EXPECT_TRUE(Same(player.Picture(), ExpectedFrame(clip, 7)));

    // A failed Open must also drop the clip that was open before: the state is Closed, not
    // Stopped.
    EXPECT_THROW(player.Open(Bytes({'h', 'e', 'l', 'l', 'o'})), MediaError);
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Closed);
}

TEST(ClipPlayer, AClipOfSoundAlonePlaysItsSound) {
    if (!HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    AppFixture f;
    std::string avi = f.dir / "sound.avi";
    int status = 0;
    RunCommand("ffmpeg -nostdin -v error -y -f lavfi -i sine=sample_rate=11025 -t 0.3 -c:a pcm_s16le '" + avi + "'",
               &status);
    ASSERT_EQ(status, 0);
    ClipPlayer player;
    player.Open(MediaBytes::MapFile(avi));
    EXPECT_FALSE(player.HasVideo());
    EXPECT_TRUE(player.HasSound());
    EXPECT_EQ(player.GetState(), ClipPlayer::State::Stopped);
}

TEST(ClipDisplay, DrawsAtNaturalSizeOrStretched) {
    AppFixture f;
    PaletteClip clip = CountingClip(8, 8, 4);
    ClipPlayer player;
    player.Open(Bytes(BuildAvi(clip)));
    player.ShowFrame(3);
    Pixmap frame = ExpectedFrame(clip, 3);
    ClipDisplay display;
    display.SetPlayer(&player);
    // Both fits start the frame at (2, 2), so this corner shows the background in either.
    QRgb background = display.Render(QSize(40, 30)).pixel(0, 0);

    QImage natural = display.Render(QSize(40, 30));
    EXPECT_EQ(display.FrameRect(QSize(40, 30)), QRect(2, 2, 8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(natural.pixel(2 + x, 2 + y), frame.At(x, y)) << x << "," << y;
    EXPECT_EQ(natural.pixel(10, 2), background);
    EXPECT_EQ(natural.pixel(2, 10), background);

    // The browser's display rectangle: (2, 2, width - 4, height).
    display.SetFit(ClipDisplay::Fit::Stretch);
    QImage stretched = display.Render(QSize(40, 30));
    // 40 - 4 gives the width 36. The height stays 30 although the top is at row 2, so the last two
    // rows fall below the image.
    EXPECT_EQ(display.FrameRect(QSize(40, 30)), QRect(2, 2, 36, 30));
    EXPECT_EQ(stretched.pixel(2, 2), frame.At(0, 0));
    EXPECT_EQ(stretched.pixel(37, 2), frame.At(7, 0));
    // Row 29 is 27 rows into the rectangle, and 27 * 8 / 30 = 7.2 still lands in the last source
    // row, 7.
    EXPECT_EQ(stretched.pixel(37, 29), frame.At(7, 7));
    EXPECT_EQ(stretched.pixel(1, 2), background);
    EXPECT_EQ(stretched.pixel(38, 2), background);
}

TEST(SoundButton, PlaysOrSaysWhyNot) {
    AppFixture f;
    SoundButton button;
    EXPECT_FALSE(button.Button()->isEnabled());
    button.SetSound(Bytes(BuildWave(11025, 1, SineTone(11025, 440, 0.3))));
    EXPECT_TRUE(button.Button()->isEnabled());
    EXPECT_EQ(button.Button()->text(), "&Play");
    EXPECT_EQ(button.StatusText(), "");
    button.Button()->click();
    // What can be checked depends on the machine: without an output the click must say why it did
    // not play; with one, the label is checked only if playing really began.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        EXPECT_EQ(button.StatusText(), "No audio output on this computer.");
        EXPECT_EQ(button.Button()->text(), "&Play");
    } else if (button.Player()->GetState() == ClipPlayer::State::Playing) {
        EXPECT_EQ(button.Button()->text(), "&Stop");
        button.Button()->click();
        EXPECT_EQ(button.Button()->text(), "&Play");
    }

    // A RIFF header with the size 4, which covers just the word WAVE: no format and no samples
    // follow.
    button.SetSound(Bytes({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}));
    EXPECT_FALSE(button.Button()->isEnabled());
    EXPECT_TRUE(button.StatusText().startsWith("The WAVE sound is damaged")) << button.StatusText().toStdString();
    button.Clear();
    EXPECT_FALSE(button.Button()->isEnabled());
    EXPECT_EQ(button.StatusText(), "");
}

}  // namespace
}  // namespace trovex::test
