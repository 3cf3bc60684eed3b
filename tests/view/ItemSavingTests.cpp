// Saving items through the view layer with a host that records what the
// user was asked and told.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>

#include "Specimo.h"
#include "exeimage/ExeImage.h"
#include "media/ClipDecoder.h"
#include "media/MediaBytes.h"
#include "platform/Pictures.h"
#include "tests/support/ExeBuilder.h"
#include "tests/support/TempDir.h"
#include "view/ItemPath.h"
#include "view/ItemSaving.h"
#include "view/SaveHost.h"

namespace trovex {
namespace {

namespace fs = std::filesystem;

// Stands in for the user while SaveItemAs runs: questions are answered from a prepared queue, and
// messages and progress lines are kept for the test to compare. Each test builds a request, by
// hand or with RequestForShownItem, passes it to SaveItemAs with such a host, and then checks the
// result, the host's records and the files in a temporary folder. The records grow over the host's
// lifetime, so a host used for two saves holds the sum of both.
class RecordingSaveHost : public SaveHost {
public:
    std::deque<bool> Answers;  // an empty queue answers No
    std::vector<std::string> Questions;
    std::vector<std::string> Messages;
    std::vector<std::string> Statuses;
    int StopBefore = -1;  // FrameProgress answers false from this file on

    bool Confirm(const std::string& text) override {
        Questions.push_back(text);
        // An unexpected question is therefore refused, and a test that forgot to prepare an answer
        // overwrites nothing.
        if (Answers.empty()) return false;
        bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    void ShowMessage(MessageKind, const std::string& text) override { Messages.push_back(text); }
    bool FrameProgress(int index, int files, const std::string& status) override {
        Statuses.push_back(status);
        // A negative StopBefore never stops. With 3, files 0, 1 and 2 go ahead and the call for
        // file 3 answers false; its status has already been recorded by then.
        return StopBefore < 0 || index < StopBefore;
    }
};

TEST(ItemSaving, NoConversionForTheShownKindWritesNothing) {
    test::TempDir dir;
    test::PeBuilder pe;
    pe.Add(10u, std::string("BLOB"), test::Bytes{'a', 'b', 'c'});
    tExeImage image(dir.Write("x.exe", pe.Build()));
    tExeObjItem* item = FindImageItem(image, "RCData/BLOB");
    ASSERT_NE(item, nullptr);
    // The Multimedia page still up from an earlier picture, showing a kind
    // it cannot convert.
    RecordingSaveHost host;
    SaveResult r = SaveItemAs(*item, {ViewerPage::Multimedia, ShownKind::Other, dir / "x.jpg", {}}, host);
    EXPECT_EQ(r.FilesWritten, 0);
    // Nothing was written, so there is one message, and no question had to be asked.
    EXPECT_EQ(host.Messages, std::vector<std::string>{kNotOffered});
    EXPECT_FALSE(fs::exists(dir / "x.jpg"));
    // A named form writes the file first, then the same box follows; an
    // existing file is asked about once.
    dir.Write("x.ico", "old");
    host.Answers = {true};
    r = SaveItemAs(*item, {ViewerPage::Multimedia, ShownKind::Other, dir / "x.ico", {}}, host);
    EXPECT_EQ(r.FilesWritten, 1);
    // The host is the same as before, yet it holds one question: the first save asked none, and
    // this one asks only once.
    EXPECT_EQ(host.Questions, std::vector<std::string>{"x.ico already exists.\nDo you want to replace it?"});
    EXPECT_EQ(host.Messages.size(), 2u);
    // The resource's own bytes replace the old content, although they are not an icon.
    EXPECT_EQ(test::ReadFileText(dir / "x.ico"), "abc");
}

// The sample's clip and the decoder that gives the frames a player shows.
struct SampleClip {
    // Item is found through Image, so this relies on Image being declared, and thus built, first.
    // A constructor cannot use a fatal gtest assertion, so a missing clip throws.
    explicit SampleClip(const std::string& specimo) : Image(specimo), Item(FindImageItem(Image, "AVI/VIDEO1")) {
        if (!Item) throw std::runtime_error("the sample has no clip");
        Decoder = std::make_unique<ClipDecoder>(MediaBytes::Own(Item->FileImage()));
    }
    tExeImage Image;
    // Points into Image and is not owned, so the two must stay together.
    tExeObjItem* Item;
    std::unique_ptr<ClipDecoder> Decoder;
};

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ItemSaving, ClipFramesAsBitmapsAndJpegsFromPositionZeroToN) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    SampleClip clip(specimo);
    const int n = clip.Decoder->FrameCount();
    ASSERT_EQ(n, 50);
    test::TempDir dir;
    // A dot in the folder's name is no extension.
    for (const char* ext : {"bmp", "jpg"}) {
        SCOPED_TRACE(ext);
        // The second round must start with an empty folder, or the bitmaps of the first would
        // appear in its listing. Removing a folder that does not exist is no error.
        fs::remove_all(dir / "my.files");
        fs::create_directories(dir / "my.files");
        const std::string upper = ext == std::string("bmp") ? "BMP" : "JPG";
        RecordingSaveHost host;
        SaveResult r = SaveItemAs(*clip.Item, RequestForShownItem(*clip.Item, dir / "my.files/clip." + ext, {}), host);
        EXPECT_EQ(r.Frames, n);
        // One file more than there are frames: positions 0 to 50 for 50 frames.
        EXPECT_EQ(r.FilesWritten, n + 1);
        EXPECT_FALSE(r.Stopped);
        EXPECT_TRUE(host.Questions.empty());
        std::vector<std::string> expected;
        // Position 7 gives clip_007 with the upper-case extension, even though the request names
        // it in lower case.
        for (int p = 0; p <= n; ++p) expected.push_back(FrameFileName("clip", p, upper.c_str()));
        ASSERT_EQ(FilesIn(dir / "my.files"), expected);
        EXPECT_EQ(expected.front(), "clip_000." + upper);
        EXPECT_EQ(expected.back(), "clip_050." + upper);
        ASSERT_EQ(host.Statuses.size(), std::size_t(n + 1));
        // The / binds tighter than the +, so the path is joined first and the texts are then put
        // around it.
        EXPECT_EQ(host.Statuses[7], "Writing " + dir / "my.files/clip_007." + upper + " - please wait..");
        for (int p = 0; p <= n; ++p) {
            // Position n shows the last frame again.
            const Pixmap& frame = clip.Decoder->Frame(std::min(p, n - 1));
            std::vector<std::uint8_t> bytes = test::ReadFileBytes(dir / ("my.files/" + expected[p]));
            if (upper == "BMP") {
                Pixmap back = DecodeBmpFile(ByteView(bytes.data(), bytes.size()));
                // A bitmap loses nothing, so its pixels must equal the decoded frame.
                ASSERT_EQ(back.Pixels, frame.Pixels) << expected[p];
            } else {
                // JPEG pixels would not match the frame, so the file is compared byte for byte
                // with the encoder's own output at the same quality.
                EXPECT_EQ(bytes, EncodeJpeg(frame, kSaveJpegQuality, false)) << expected[p];
                Pixmap back = DecodeJpeg(ByteView(bytes.data(), bytes.size()));
                ASSERT_EQ(back.Width, frame.Width);
                ASSERT_EQ(back.Height, frame.Height);
            }
        }
    }
    // Three digits is a minimum width; number 1000 takes four. A folder in the base name is kept.
    EXPECT_EQ(FrameFileName("/out/clip", 1000, "JPG"), "/out/clip_1000.JPG");
}

TEST(ItemSaving, ExistingFrameFilesAreAskedAboutOnceAndAStopKeepsWhatWasWritten) {
    std::string specimo = TROVEX_SPECIMO_OR_SKIP();
    SampleClip clip(specimo);
    test::TempDir dir;
    std::string old = dir.Write("clip_000.BMP", "old");
    // The same request serves all three saves below, and each one finds the files that the one
    // before it left.
    SaveRequest request = RequestForShownItem(*clip.Item, dir / "clip.bmp", {});
    RecordingSaveHost refuse;
    SaveResult r = SaveItemAs(*clip.Item, request, refuse);
    EXPECT_EQ(refuse.Questions, std::vector<std::string>{"clip_000.BMP already exists.\nDo you want to replace it?"});
    EXPECT_EQ(r.FilesWritten, 0);
    // A refused question counts as stopped, with no file written and the old one untouched.
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"clip_000.BMP"});
    EXPECT_EQ(test::ReadFileText(old), "old");

    RecordingSaveHost stop;
    stop.Answers = {true};
    stop.StopBefore = 3;
    r = SaveItemAs(*clip.Item, request, stop);
    EXPECT_EQ(stop.Questions.size(), 1u);
    // The stop at file 3 leaves 0, 1 and 2 in place; they are not removed again.
    EXPECT_EQ(r.FilesWritten, 3);
    EXPECT_TRUE(r.Stopped);
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"clip_000.BMP", "clip_001.BMP", "clip_002.BMP"}));
    EXPECT_NE(test::ReadFileText(old), "old");

    RecordingSaveHost again;
    again.Answers = {true};
    r = SaveItemAs(*clip.Item, request, again);
    // Three files now exist, so the question names the first and counts the other two.
    EXPECT_EQ(again.Questions,
              std::vector<std::string>{"clip_000.BMP and 2 more of the files to be written already exist.\nDo you want to replace them?"});
    // A single yes covers the whole set, and the files left from the stopped save are written
    // anew.
    EXPECT_EQ(r.FilesWritten, 51);
}

}  // namespace
}  // namespace trovex
