// The naming and duplicate layer on its own: new files take the names the
// rules give around files found on disk and never overwrite one, bitmap
// sizes decide as a walk over the name's sequence does, written bytes are
// known by their fingerprint.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "grab/ContentIndex.h"
#include "grab/OutputFile.h"
#include "grab/OutputNames.h"
#include "grab/OutputNaming.h"
#include "grab/Sha256.h"
#include "platform/Pictures.h"
#include "tests/support/Command.h"
#include "tests/support/TempDir.h"

namespace trovex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test::ReadFileText;

std::string Hex(const Sha256Digest& d) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(OutputNames, NewFilesTakeTheNamesTheRulesGiveAroundFilesFromElsewhere) {
    struct Case {
        std::vector<std::string> elsewhere;  // a trailing "/" makes a folder
        const char* target;
        std::vector<std::string> written;
        int probesOfTakenNames;
    } cases[] = {
        {{}, "A.BMP", {"A.BMP", "A~001.BMP", "A~002.BMP"}, 1},
        {{"A.BMP", "A~001.BMP", "A~003.BMP"}, "A.BMP", {"A~002.BMP", "A~004.BMP", "A~005.BMP"}, 3},
        {{"A~998.BMP"}, "A~998.BMP", {"A~999.BMP", "A~1000.BMP"}, 1},
        {{"A~9999.BMP"}, "A~9999.BMP", {"A~10000.BMP", "A~10000~001.BMP"}, 1},
        {{"a~b.BMP"}, "a~b.BMP", {"a~b~001.BMP"}, 1},
        {{"X~ABCD.BMP"}, "X~ABCD.BMP", {"X~ABCD~0001.BMP"}, 1},
        {{"D~001.x/"}, "D.x", {"D.x", "D~002.x"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        test::TempDir dir;
        for (const std::string& name : c.elsewhere) {
            if (name.back() == '/')
                fs::create_directory(dir / name);
            else
                dir.Write(name, "from elsewhere " + name);
        }
        OutputNames names;
        int probes = 0;
        std::vector<std::string> written, announced;
        for (std::size_t i = 0; i < c.written.size(); ++i) {
            std::string target = dir / c.target;
            // The rule as it stands, asked of the folder as it is now.
            std::string expected = NextFreeName(target);
            std::string bytes = "ours " + std::to_string(i);
            std::string path = names.WriteNew(
                target, ByteView(bytes), [&](const std::string& p) { announced.push_back(p); }, [&] { ++probes; });
            EXPECT_EQ(path, expected);
            EXPECT_EQ(ReadFileText(path), bytes);
            written.push_back(fs::path(path).filename().string());
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(announced.size(), c.written.size());
        // A taken name is probed once, however many files follow: each file
        // found on disk, and the first name when the scan comes back to it
        // (a name met once is not remembered).
        EXPECT_EQ(probes, c.probesOfTakenNames);
        for (const std::string& name : c.elsewhere) {
            if (name.back() != '/') {
                EXPECT_EQ(ReadFileText(dir / name), "from elsewhere " + name);
            }
        }
    }
}

TEST(OutputNames, ForgettingCostsProbesButNeverChangesAName) {
    // Two names written in turn, remembered with room for all or for one.
    int probes[2] = {};
    for (std::size_t room : {std::size_t(10), std::size_t(1)}) {
        SCOPED_TRACE(room);
        test::TempDir dir;
        dir.Write("A.x", "elsewhere");
        dir.Write("A~001.x", "elsewhere");
        OutputNames names(room);
        for (int i = 0; i < 6; ++i) {
            std::string target = dir / (i % 2 ? "B.x" : "A.x");
            std::string expected = NextFreeName(target);
            EXPECT_EQ(names.WriteNew(target, ByteView("ours"), {}, [&] { ++probes[room == 1]; }), expected);
        }
    }
    EXPECT_EQ(probes[0], 3);  // A and A~001 from elsewhere, B when the second B comes
    EXPECT_GT(probes[1], probes[0]);
}

Bytes BmpOf(int width, int height) { return EncodeBmp(Pixmap(width, height, 0xFF102030u)); }

TEST(OutputNames, AFileCreatedBehindTheScansBackIsNeverOverwritten) {
    test::TempDir dir;
    const std::string target = dir / "A.BMP";
    OutputNames names;
    EXPECT_EQ(names.WriteNew(target, ByteView("1"), {}, {}), target);
    // The name the next file would take is taken meanwhile.
    dir.Write("A~001.BMP", "theirs");
    EXPECT_EQ(names.WriteNew(target, ByteView("2"), {}, {}), dir / "A~002.BMP");
    EXPECT_EQ(ReadFileText(dir / "A~001.BMP"), "theirs");

    // A bitmap's free name taken between the size check and the write: the
    // newcomer is compared like any file of the sequence.
    const std::string bitmap = dir / "B.BMP";
    Bytes small = BmpOf(4, 4), large = BmpOf(8, 8);
    EXPECT_EQ(names.FreeBitmapName(bitmap, 4, 4, {}), bitmap);
    EXPECT_EQ(names.WriteNewBitmap(bitmap, ByteView(small.data(), small.size()), 4, 4, {}), bitmap);
    EXPECT_EQ(names.FreeBitmapName(bitmap, 8, 8, {}), dir / "B~001.BMP");
    dir.Write("B~001.BMP", large);
    EXPECT_EQ(names.WriteNewBitmap(bitmap, ByteView(large.data(), large.size()), 8, 8, {}), "");
    EXPECT_EQ(names.FreeBitmapName(bitmap, 8, 8, {}), "");
    EXPECT_EQ(test::ReadFileBytes(dir / "B~001.BMP"), large);
}

TEST(OutputNames, BitmapSizesDecideAsAWalkOverTheSequenceDoes) {
    test::TempDir dir;
    // From elsewhere: 16 x 16, something that is no bitmap, and a 32 x 32
    // behind the first gap.
    dir.Write("100.BMP", BmpOf(16, 16));
    dir.Write("100~001.BMP", std::string("not a bitmap"));
    dir.Write("100~003.BMP", BmpOf(32, 32));
    const std::string target = dir / "100.BMP";
    OutputNames names;
    enum Action { Bitmap, Plain, Replace };
    struct Step {
        Action action;
        int width, height;
        const char* result;  // the name written, "" for a skip
    } steps[] = {
        {Bitmap, 32, 32, "100~002.BMP"},  // the 32 x 32 behind the gap is not reached
        {Bitmap, 32, 32, ""},             // the one just written
        {Bitmap, 48, 48, "100~004.BMP"},  // past ~003, read now
        {Bitmap, 16, 16, ""},
        {Plain, 8, 8, "100~005.BMP"},  // written by a writer that does not look at sizes ...
        {Bitmap, 8, 8, ""},            // ... and read when a bitmap asks
        {Replace, 64, 64, "100.BMP"},  // 100.BMP replaced by a 64 x 64
        {Bitmap, 16, 16, "100~006.BMP"},
        {Bitmap, 64, 64, ""},
    };
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++n);
        Bytes bmp = BmpOf(step.width, step.height);
        ByteView bytes(bmp.data(), bmp.size());
        std::string result;
        if (step.action == Bitmap) {
            result = names.FreeBitmapName(target, step.width, step.height, {});
            if (!result.empty()) {
                EXPECT_EQ(names.WriteNewBitmap(target, bytes, step.width, step.height, {}), result);
            }
        } else if (step.action == Plain) {
            result = names.WriteNew(target, bytes, {}, {});
        } else {
            result = dir / step.result;
            WriteOutputFile(result, bytes);
            names.Replaced(result);
        }
        EXPECT_EQ(result.empty() ? "" : fs::path(result).filename().string(), step.result);
    }
}

TEST(ContentIndex, KnowsTheBytesOfFilesNotReplacedSince) {
    ContentIndex index;
    const Sha256Digest a = Sha256(ByteView("picture a")), b = Sha256(ByteView("picture b"));
    EXPECT_FALSE(index.Holds(a));
    index.Add(a, "/o/1.BMP");
    index.Add(a, "/o/2.BMP");
    EXPECT_TRUE(index.Holds(a));
    EXPECT_FALSE(index.Holds(b));
    EXPECT_FALSE(index.Holds(Sha256(ByteView("picture"))));
    // Replaced files: the bytes count while one file still holds them.
    index.Forget("/o/1.BMP");
    EXPECT_TRUE(index.Holds(a));
    index.Forget("/o/2.BMP");
    EXPECT_FALSE(index.Holds(a));
    // A path written again holds only its new bytes.
    index.Add(a, "/o/3.BMP");
    index.Add(b, "/o/3.BMP");
    EXPECT_FALSE(index.Holds(a));
    EXPECT_TRUE(index.Holds(b));
    index.Clear();
    EXPECT_FALSE(index.Holds(b));
}

TEST(Sha256, MatchesPublishedDigestsAndSha256sum) {
    EXPECT_EQ(Hex(Sha256(ByteView(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256(ByteView("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Sha256(ByteView("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    if (!test::HaveTool("sha256sum")) GTEST_SKIP() << "sha256sum (coreutils) is missing";
    // Lengths around the padding's block boundaries.
    test::TempDir dir;
    for (std::size_t size : {1, 55, 56, 63, 64, 65, 119, 120, 128, 1000}) {
        SCOPED_TRACE(size);
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
        std::string path = dir.Write("data", bytes);
        std::string peer = test::RunCommand("sha256sum '" + path + "'").substr(0, 64);
        EXPECT_EQ(Hex(Sha256(ByteView(bytes.data(), bytes.size()))), peer);
    }
}

TEST(WriteNewOutputFile, NeverReplacesAndAnnouncesBeforeAFailure) {
    test::TempDir dir;
    int announced = 0;
    auto announce = [&] { ++announced; };
    std::string existing = dir.Write("a.Rc", std::string("theirs"));
    EXPECT_FALSE(WriteNewOutputFile(existing, ByteView("ours"), announce));
    EXPECT_EQ(ReadFileText(existing), "theirs");
    EXPECT_EQ(announced, 0);
    // A link is a name taken too; what it points to is not touched.
    fs::create_symlink(existing, dir / "link.Rc");
    EXPECT_FALSE(WriteNewOutputFile(dir / "link.Rc", ByteView("ours"), announce));
    EXPECT_EQ(ReadFileText(existing), "theirs");

    EXPECT_TRUE(WriteNewOutputFile(dir / "b.Rc", ByteView("ours"), announce));
    EXPECT_EQ(ReadFileText(dir / "b.Rc"), "ours");
    EXPECT_EQ(announced, 1);
    // The log names the file before the error that it could not be made.
    EXPECT_THROW(WriteNewOutputFile(dir / "gone/c.Rc", ByteView("ours"), announce), OutputFileError);
    EXPECT_EQ(announced, 2);
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

}  // namespace
}  // namespace trovex
