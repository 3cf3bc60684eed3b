/*
 * Checks how decoded attachments become files, using real temporary folders. AttachmentWriter is
 * the sink of the decoder: Open and Write collect the bytes, and Finish decides from the decoder's
 * result whether the file appears under its name. Files in several parts are gathered on disk, so
 * a later writer on the same folder can go on with them. Many tests compare the folder's whole
 * listing, so that a leftover working file is noticed too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "nntp/ArticleDecoder.h"
#include "nntp/AttachmentWriter.h"
#include "tests/support/ArticleText.h"
#include "tests/support/TempDir.h"

namespace trovex::test {
namespace {

namespace fs = std::filesystem;

// Runs one article body through the decoder into a writer on `folder`.
AttachmentWriter::Outcome WriteArticle(const std::string& folder, const Lines& body) {
    // Declared before the decoder, which refers to it while lines come in.
    AttachmentWriter writer(folder);
    ArticleDecoder decoder(writer);
    for (const std::string& l : body) decoder.BodyLine(l);
    // The decoder finishes first, as its result is the argument with which the writer decides
    // about the file.
    return writer.Finish(decoder.Finish());
}

TEST(AttachmentWriter, FileAppearsUnderItsNameOnlyWhenTheArticleEnds) {
    TempDir dir;
    std::string folder = dir.Path() + "/";
    std::string bytes = SampleBytes(3000);
    AttachmentWriter writer(folder);
    AttachmentStart start;
    start.name = "cat.jpg";
    start.encoding = Encoding::UU;
    ASSERT_TRUE(writer.Open(start));
    writer.Write(bytes.substr(0, 1000));
    // Data has been written, but nothing may be visible under the final name until Finish.
    EXPECT_FALSE(fs::exists(folder + "cat.jpg"));
    writer.Write(bytes.substr(1000));
    // Filled in by hand, since no decoder takes part in this test.
    ArticleResult result;
    result.encoding = Encoding::UU;
    AttachmentWriter::Outcome out = writer.Finish(result);
    EXPECT_TRUE(out.complete);
    EXPECT_EQ(out.name, "cat.jpg");
    EXPECT_EQ(ReadFileText(folder + "cat.jpg"), bytes);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"cat.jpg"});
}

TEST(AttachmentWriter, InterruptedDownloadLeavesNoFileBehind) {
    TempDir dir;
    std::string folder = dir.Path() + "/";
    // An older file of the same name, to show that a broken download does not cost the user the
    // copy already there.
    dir.Write("cat.jpg", std::string("the old picture"));
    {
        AttachmentWriter writer(folder);
        AttachmentStart start;
        start.name = "cat.jpg";
        ASSERT_TRUE(writer.Open(start));
        writer.Write("half of the new one");
        // Gives up the bytes written so far. The block then ends the writer as well, so the checks
        // below also cover its destructor.
        writer.Abandon();
    }
    EXPECT_EQ(ReadFileText(folder + "cat.jpg"), "the old picture");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"cat.jpg"});
}

TEST(AttachmentWriter, LinkUnderTheNameIsReplacedNotFollowed) {
    TempDir dir;
    // A folder one level down, so that the link's target lies outside the folder the writer works
    // in.
    std::string folder = dir.Path() + "/group/";
    fs::create_directories(folder);
    std::string outside = dir.Write("outside.txt", std::string("keep me"));
    fs::create_symlink(outside, folder + "x.exe");
    EXPECT_TRUE(WriteArticle(folder, {"begin 644 x.exe", "#86)C", "end"}).complete);
    // Writing through the link would have put "abc" into this file; instead the link itself gives
    // way to a regular file.
    EXPECT_EQ(ReadFileText(outside), "keep me");
    EXPECT_FALSE(fs::is_symlink(folder + "x.exe"));
    EXPECT_EQ(ReadFileText(folder + "x.exe"), "abc");
}

TEST(AttachmentWriter, UnsafeNamesAreMadeSafe) {
    // Three rules show here. Control characters become "_", names made of dots alone have their
    // dots replaced, and names the program uses for its own files get a "_" in front. An empty
    // name stays empty.
    struct {
        std::string raw;
        std::string safe;
    } cases[] = {
        {"cat.jpg", "cat.jpg"},
        {".", "_"},
        {"..", "__"},
        {"", ""},
        {"tab\there.jpg", "tab_here.jpg"},
        {"bell\x07.gif", "bell_.gif"},
        {"NewsGrab.LOG", "_NewsGrab.LOG"},
        {"newsgrab.err", "_newsgrab.err"},
        {"Trovex.Data", "_Trovex.Data"},
        {"alt.binaries.pictures.Pend", "_alt.binaries.pictures.Pend"},
        {"movie.avi.part", "_movie.avi.part"},
        {".trovex-abc123", "_.trovex-abc123"},
    };
    for (const auto& c : cases) EXPECT_EQ(AttachmentWriter::SafeName(c.raw), c.safe) << c.raw;

    // 304 bytes, above the limit. The cut is made in the stem, so the file keeps its type.
    std::string longName = std::string(300, 'a') + ".jpg";
    std::string cut = AttachmentWriter::SafeName(longName);
    EXPECT_LE(cut.size(), AttachmentWriter::kMaxNameBytes);
    EXPECT_EQ(cut.substr(cut.size() - 4), ".jpg");
    // A multi-byte character is never cut in half.
    std::string umlauts;
    // The character takes two bytes in UTF-8, so 150 of them make 300 bytes. An odd length after
    // the cut would mean that half a character was left.
    for (int i = 0; i < 150; ++i) umlauts += "\xC3\xBC";
    std::string cutUtf8 = AttachmentWriter::SafeName(umlauts);
    EXPECT_EQ(cutUtf8.size() % 2, 0u);
    EXPECT_LE(cutUtf8.size(), AttachmentWriter::kMaxNameBytes);
}

TEST(AttachmentWriter, AttachmentNamedLikeTheGrabbersFilesCannotReplaceThem) {
    TempDir dir;
    std::string folder = dir.Path() + "/";
    dir.Write("NewsGrab.LOG", std::string("log line\n"));
    AttachmentWriter::Outcome out = WriteArticle(folder, {"begin 644 NewsGrab.LOG", "#86)C", "end"});
    // The outcome carries the name really used, not the one the article asked for.
    EXPECT_EQ(out.name, "_NewsGrab.LOG");
    EXPECT_EQ(ReadFileText(folder + "NewsGrab.LOG"), "log line\n");
    EXPECT_EQ(ReadFileText(folder + "_NewsGrab.LOG"), "abc");
}

TEST(AttachmentWriter, FileInPartsIsAssembledAcrossWritersInAnyOrder) {
    TempDir dir;
    std::string folder = dir.Path() + "/";
    std::string file = SampleBytes(2500, 7);
    // Each writer stands for a session of its own.
    AttachmentWriter::Outcome third = WriteArticle(folder, YencBody(file, "big.png", 3, 3, 2000, 2500));
    // The last part comes first. It is intact, but 1 of 3 is not enough, so the data waits in
    // big.png.part.
    EXPECT_FALSE(third.complete);
    EXPECT_EQ(third.partsHave, 1u);
    EXPECT_TRUE(fs::exists(folder + "big.png.part"));
    EXPECT_FALSE(fs::exists(folder + "big.png"));
    AttachmentWriter::Outcome first = WriteArticle(folder, YencBody(file, "big.png", 1, 3, 0, 1000));
    EXPECT_FALSE(first.complete);
    EXPECT_EQ(first.partsHave, 2u);
    AttachmentWriter::Outcome second = WriteArticle(folder, YencBody(file, "big.png", 2, 3, 1000, 2000));
    // The middle part closes the gap. Completion depends on having all three parts, not on the
    // arrival of the one with the highest number.
    EXPECT_TRUE(second.complete);
    EXPECT_EQ(second.name, "big.png");
    EXPECT_EQ(ReadFileText(folder + "big.png"), file);
    // Once the file is complete, neither the .part file nor any other working file remains.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"big.png"});
}

TEST(AttachmentWriter, DamagedPartDoesNotCountUntilItArrivesIntact) {
    TempDir dir;
    std::string folder = dir.Path() + "/";
    std::string file = SampleBytes(1200, 8);
    Lines damaged = YencBody(file, "two.bin", 2, 2, 600, 1200);
    damaged[3][5] ^= 1;  // one data byte changed: its part CRC no longer matches
    EXPECT_FALSE(WriteArticle(folder, YencBody(file, "two.bin", 1, 2, 0, 600)).complete);
    AttachmentWriter::Outcome bad = WriteArticle(folder, damaged);
    EXPECT_TRUE(bad.failedCheck);
    EXPECT_FALSE(bad.complete);
    // Only the first part counts. The damaged one stays open, so it can be delivered again.
    EXPECT_EQ(bad.partsHave, 1u);
    AttachmentWriter::Outcome good = WriteArticle(folder, YencBody(file, "two.bin", 2, 2, 600, 1200));
    EXPECT_TRUE(good.complete);
    // The intact copy has replaced whatever the damaged one left in that range.
    EXPECT_EQ(ReadFileText(folder + "two.bin"), file);
}

TEST(AttachmentWriter, FileThatCannotBeCreatedReportsTheSystemsReason) {
    TempDir dir;
    // The folder does not exist and the writer does not create it; the failure shows when Open is
    // called.
    AttachmentWriter writer(dir.Path() + "/vanished/");
    AttachmentStart start;
    start.name = "a.jpg";
    EXPECT_FALSE(writer.Open(start));
    // The text is the system's message for a missing path, here the folder and not the file.
    EXPECT_EQ(writer.Error(), "No such file or directory");
}

}  // namespace
}  // namespace trovex::test
