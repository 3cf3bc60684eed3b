// The clip decoder on clips with known frames: the frame count, every frame
// in order and after seeks back and forth, the palette after a seek, and
// damaged, hostile and foreign clips.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "MediaFixtures.h"
#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "media/ClipDecoder.h"
#include "media/MediaError.h"
#include "tests/support/ClipBuilder.h"

namespace trovex::test {
namespace {

constexpr int kFrames = 23;
// Back and forth: seeks behind the key frame, past it, to the same key
// frame's neighbours, to the first and the last frame.
const int kJumps[] = {22, 3, 17, 4, 0, 9, 8, 21, 5, 6, 10, 1, 22};

std::string CodecName(AviCodec c) { return c == AviCodec::Raw8 ? "raw 8-bit" : "Video-1"; }

std::string ErrorOf(const std::vector<std::uint8_t>& bytes) {
    try {
        ClipDecoder clip(Bytes(bytes));
    } catch (const MediaError& e) {
        return e.what();
    }
    return "(opened)";
}

// Offset of a chunk's data, found by its four-letter id.
std::size_t ChunkData(const std::vector<std::uint8_t>& avi, const char* id) {
    for (std::size_t i = 12; i + 8 <= avi.size(); ++i)
        if (std::memcmp(avi.data() + i, id, 4) == 0) return i + 8;
    return 0;
}

TEST(ClipDecoder, GeneratedClipsGiveTheirFramesInOrderAndAfterSeeks) {
    PaletteClip clip = CountingClip(32, 24, kFrames);
    for (AviCodec codec : {AviCodec::Raw8, AviCodec::Video1}) {
        SCOPED_TRACE(CodecName(codec));
        AviOptions options;
        options.Codec = codec;
        options.FramesPerSecond = 12;
        ClipDecoder decoder(Bytes(BuildAvi(clip, options)));
        EXPECT_EQ(decoder.Kind(), MediaKind::Avi);
        EXPECT_EQ(decoder.FrameCount(), kFrames);
        EXPECT_EQ(decoder.Width(), 32);
        EXPECT_EQ(decoder.Height(), 24);
        EXPECT_DOUBLE_EQ(decoder.FramesPerSecond(), 12);
        EXPECT_DOUBLE_EQ(decoder.FrameTime(6), 0.5);
        EXPECT_FALSE(decoder.HasSound());
        for (int n = 0; n < kFrames; ++n) EXPECT_EQ(FirstDifference(decoder.Frame(n), ExpectedFrame(clip, n)), "") << n;
        // The palette of 8-bit frames travels with the first packet only; a
        // seek back must not lose it.
        for (int n : kJumps) {
            EXPECT_EQ(FirstDifference(decoder.Frame(n), ExpectedFrame(clip, n)), "") << "after a jump to " << n;
            EXPECT_EQ(decoder.Position(), n);
        }
        EXPECT_THROW(decoder.Frame(kFrames), MediaError);
        EXPECT_THROW(decoder.Frame(-1), MediaError);
    }
}

TEST(ClipDecoder, ReadsAFileAsItReadsMemory) {
    PaletteClip clip = CountingClip(16, 8, 6);
    TempDir dir;
    std::string path = dir.Write("clip.avi", BuildAvi(clip, {AviCodec::Video1, 10, 3}));
    ClipDecoder decoder(MediaBytes::MapFile(path));
    ASSERT_EQ(decoder.FrameCount(), 6);
    for (int n : {5, 1, 4}) EXPECT_EQ(FirstDifference(decoder.Frame(n), ExpectedFrame(clip, n)), "") << n;
    EXPECT_THROW(MediaBytes::MapFile(dir / "missing.avi"), MediaError);
}

TEST(ClipDecoder, CountsTheFramesThereNotTheFramesClaimed) {
    PaletteClip clip = CountingClip(16, 12, 7);
    for (bool index : {true, false}) {
        SCOPED_TRACE(index ? "with index" : "without index");
        AviOptions options{AviCodec::Video1, 10, 3, 0x7FFFFFFF, index};
        ClipDecoder decoder(Bytes(BuildAvi(clip, options)));
        EXPECT_EQ(decoder.FrameCount(), 7);
        EXPECT_EQ(FirstDifference(decoder.Frame(6), ExpectedFrame(clip, 6)), "");
        EXPECT_EQ(FirstDifference(decoder.Frame(2), ExpectedFrame(clip, 2)), "");
    }
}

TEST(ClipDecoder, ATruncatedClipKeepsItsWholeFramesOrFailsWithAMessage) {
    PaletteClip clip = CountingClip(16, 12, 12);
    std::vector<std::uint8_t> full = BuildAvi(clip, {AviCodec::Video1, 10, 4});
    std::size_t movi = ChunkData(full, "movi");
    ASSERT_GT(movi, 0u);

    // Cut inside the headers: an error that says so.
    std::vector<std::uint8_t> head(full.begin(), full.begin() + 100);
    EXPECT_NE(ErrorOf(head).find("damaged"), std::string::npos) << ErrorOf(head);

    // Cut in the middle of the frames (the index is lost with the end): the
    // frames before the cut are all there and right.
    std::vector<std::uint8_t> half(full.begin(), full.begin() + static_cast<long>(movi + (full.size() - movi) / 2));
    ClipDecoder decoder(Bytes(half));
    EXPECT_GT(decoder.FrameCount(), 2);
    EXPECT_LT(decoder.FrameCount(), 12);
    for (int n = decoder.FrameCount() - 2; n >= 0; --n)
        EXPECT_EQ(FirstDifference(decoder.Frame(n), ExpectedFrame(clip, n)), "") << n;

    // Every cut either opens with every frame reachable or fails cleanly.
    for (std::size_t cut = 0; cut < full.size(); cut += 29) {
        std::vector<std::uint8_t> part(full.begin(), full.begin() + static_cast<long>(cut));
        try {
            ClipDecoder d(Bytes(part));
            for (int n = d.FrameCount() - 1; n >= 0; n -= 3) EXPECT_EQ(d.Frame(n).Width, 16);
        } catch (const MediaError& e) {
            EXPECT_GT(std::strlen(e.what()), 10u);
        }
    }
}

TEST(ClipDecoder, RefusesWhatItShouldNotDecode) {
    PaletteClip clip = CountingClip(16, 8, 3);
    std::vector<std::uint8_t> avi = BuildAvi(clip);
    std::size_t strh = ChunkData(avi, "strh"), strf = ChunkData(avi, "strf");
    ASSERT_GT(strh, 0u);
    ASSERT_GT(strf, 0u);

    std::vector<std::uint8_t> h264 = avi;  // a codec of a later era
    std::memcpy(h264.data() + strh + 4, "H264", 4);
    std::memcpy(h264.data() + strf + 16, "H264", 4);
    std::vector<std::uint8_t> huge = avi;  // 100000 pixels wide
    huge[strf + 4] = 0xA0;
    huge[strf + 5] = 0x86;
    huge[strf + 6] = 0x01;
    std::vector<std::uint8_t> noFrames = BuildAvi(clip);
    std::size_t movi = ChunkData(noFrames, "movi");
    noFrames.resize(movi + 4);  // the movi list's form type, then nothing

    const struct {
        const char* Case;
        std::vector<std::uint8_t> Bytes;
        const char* Says;
    } cases[] = {
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}, "Not a clip"},
        {"WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "Not a clip"},
        {"empty", {}, "Not a clip"},
        {"H.264", h264, "h264"},
        {"too wide", huge, "100000 x 8"},
        {"no frames", noFrames, "holds no frames"},
    };
    for (const auto& c : cases) {
        std::string error = ErrorOf(c.Bytes);
        EXPECT_NE(error.find(c.Says), std::string::npos) << c.Case << ": " << error;
    }
}

#ifdef SPECIMO_EXE
TEST(ClipDecoder, SpecimosClipFromItsResourceMatchesFfmpeg) {
    tExeImage image(SPECIMO_EXE);
    tResourceItem* avi = nullptr;
    for (tExeObjItem* type : image.GetResources()->GetItems())
        if (type->GetName() == "AVI")
            for (tExeObjItem* r : type->GetList()->GetItems())
                if (r->GetName() == "VIDEO1") avi = dynamic_cast<tResourceItem*>(r);
    ASSERT_NE(avi, nullptr);
    ClipDecoder decoder(MediaBytes::Copy(avi->Bytes()));
    EXPECT_EQ(decoder.FrameCount(), 50);
    EXPECT_EQ(decoder.Width(), 65);
    EXPECT_EQ(decoder.Height(), 64);
    EXPECT_DOUBLE_EQ(decoder.FramesPerSecond(), 10);
    EXPECT_EQ(decoder.CodecName(), "Microsoft RLE");

    TempDir dir;
    std::string path = dir.Write("video1.avi", std::vector<std::uint8_t>(avi->Bytes().begin(), avi->Bytes().end()));
    std::vector<Pixmap> peer = FfmpegFrames(path, 65, 64);
    if (peer.empty()) GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_EQ(peer.size(), 50u);
    for (int n = 0; n < 50; ++n) EXPECT_EQ(FirstDifference(decoder.Frame(n), peer[static_cast<std::size_t>(n)]), "") << n;
    for (int n : {37, 2, 19, 11, 10, 49, 0})
        EXPECT_EQ(FirstDifference(decoder.Frame(n), peer[static_cast<std::size_t>(n)]), "") << "after a jump to " << n;
}
#endif

// Largest difference of one colour channel between two pictures.
int MaxChannelDifference(const Pixmap& a, const Pixmap& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift : {0, 8, 16})
            worst = std::max(worst, std::abs(static_cast<int>(a.Pixels[i] >> shift & 0xFF) -
                                             static_cast<int>(b.Pixels[i] >> shift & 0xFF)));
    return worst;
}

// Clips in the other codecs of the era, written by FFmpeg's tool: the
// count is what FFmpeg decodes, frame n after seeks is frame n of a plain
// run, and each is FFmpeg's own frame n (MPEG's colours within rounding of
// its conversion; the others exactly).
TEST(ClipDecoder, PeerMadeClipsStepExactly) {
    TempDir dir;
    const std::string source = "-f lavfi -i testsrc=size=96x64:rate=25 -t 1.2 ";
    const struct {
        const char* File;
        std::string Args;
        MediaKind Kind;
        int Tolerance;
    } cases[] = {
        {"video1.avi", source + "-c:v msvideo1 -pix_fmt rgb555le -g 7", MediaKind::Avi, 0},
        {"cinepak.avi", source + "-c:v cinepak -g 6", MediaKind::Avi, 0},
        {"qtrle.mov", source + "-c:v qtrle -g 8", MediaKind::QuickTime, 0},
        // B-frames: the decoding order differs from the display order.
        {"mpeg1.mpg", source + "-c:v mpeg1video -g 9 -bf 2 -q:v 4", MediaKind::MpegSystem, 12},
        {"mpeg1.m1v", source + "-c:v mpeg1video -g 9 -bf 2 -q:v 4 -f mpeg1video", MediaKind::MpegVideo, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        std::vector<std::uint8_t> bytes = FfmpegMake(dir, c.Args, c.File);
        if (bytes.empty()) GTEST_SKIP() << "ffmpeg cannot write " << c.File;
        std::vector<Pixmap> peer = FfmpegFrames(dir / c.File, 96, 64);
        ClipDecoder decoder(Bytes(bytes));
        EXPECT_EQ(decoder.Kind(), c.Kind);
        ASSERT_EQ(decoder.FrameCount(), static_cast<int>(peer.size()));
        ASSERT_EQ(peer.size(), 30u);
        std::vector<Pixmap> plain;
        for (int n = 0; n < decoder.FrameCount(); ++n) plain.push_back(decoder.Frame(n));
        for (int n : {29, 3, 17, 16, 0, 9, 26, 10, 5}) {
            EXPECT_EQ(FirstDifference(decoder.Frame(n), plain[static_cast<std::size_t>(n)]), "") << "after a jump to " << n;
            EXPECT_LE(MaxChannelDifference(decoder.Frame(n), peer[static_cast<std::size_t>(n)]), c.Tolerance) << n;
        }
    }
}

}  // namespace
}  // namespace trovex::test
