/*
 * Takes the generated video1.avi apart chunk by chunk and checks its headers, frame data and index
 * against one another. Chunks cuts a list body into records, and ByKind turns those into a map,
 * which lets the test step from the outer lists down to the stream headers. The frames are then
 * decoded in file order into one pixel buffer, because a delta frame builds on the picture before
 * it. The records hold views into the file's bytes, so the buffer that was read must outlive them.
 */
#include <map>

#include <gtest/gtest.h>

#include "SampleMedia.h"

namespace trovex::test {
namespace {

struct Chunk {
    std::string Id;
    ByteView Data;
};

// The chunks of one RIFF list body; a LIST's form type is the first four
// bytes of its data.
std::vector<Chunk> Chunks(ByteView body) {
    std::vector<Chunk> out;
    MediaReader r(body);
    while (!r.AtEnd()) {
        ByteView id = r.Take(4, "chunk id");
        std::uint32_t size = r.U32("chunk size");
        out.push_back({std::string(id.begin(), id.end()), r.Take(size, "chunk data")});
        // RIFF pads an odd chunk to an even length without counting the pad byte in its size: 5
        // bytes of data take 8 + 5 + 1 bytes. The AtEnd test lets a last odd chunk go without its
        // pad.
        if (size % 2 && !r.AtEnd()) r.Skip(1, "chunk padding");
    }
    return out;
}

std::map<std::string, ByteView> ByKind(const std::vector<Chunk>& chunks) {
    std::map<std::string, ByteView> out;
    for (const Chunk& c : chunks) {
        std::string kind = c.Id;
        // A LIST is keyed with its form type, as in "LIST:hdrl", because the plain id would make
        // all lists collide. One too short to hold a form type stays "LIST".
        if (c.Id == "LIST" && c.Data.Size() >= 4)
            kind += ":" + std::string(c.Data.begin(), c.Data.begin() + 4);
        // emplace keeps the first chunk of a kind and drops later ones, so repeated chunks such as
        // the frames have to be read from the vector instead.
        out.emplace(kind, c.Data);
    }
    return out;
}

TEST(Clip, IsAnRle8AviOfFiftyFramesOf65x64AtTenPerSecond) {
    std::vector<std::uint8_t> file = ReadGenerated("video1.avi");
    EXPECT_GT(file.size(), 19u * 1024);
    EXPECT_LT(file.size(), 24u * 1024);
    ByteView v = View(file);
    ASSERT_GE(v.Size(), 12u);
    EXPECT_EQ(std::string(v.begin(), v.begin() + 4), "RIFF");
    // The RIFF size leaves out the 8 bytes of the id and the size field itself.
    EXPECT_EQ(v.U32(4), file.size() - 8);
    EXPECT_EQ(std::string(v.begin() + 8, v.begin() + 12), "AVI ");

    auto top = ByKind(Chunks(v.Clip(12, file.size())));
    ASSERT_TRUE(top.count("LIST:hdrl") && top.count("LIST:movi") && top.count("idx1"));
    // The 4 steps over the form type; ~0u asks for more than there is and relies on Clip to stop
    // at the end of the view.
    auto hdrl = ByKind(Chunks(top["LIST:hdrl"].Clip(4, ~0u)));
    ByteView avih = hdrl["avih"];
    ASSERT_EQ(avih.Size(), 56u);
    EXPECT_EQ(avih.U32(0), 100000u);  // microseconds per frame
    EXPECT_EQ(avih.U32(16), 50u);     // frames
    EXPECT_EQ(avih.U32(24), 1u);      // streams
    EXPECT_EQ(avih.U32(32), 65u);
    EXPECT_EQ(avih.U32(36), 64u);

    auto strl = ByKind(Chunks(hdrl["LIST:strl"].Clip(4, ~0u)));
    ByteView strh = strl["strh"], strf = strl["strf"];
    ASSERT_EQ(strh.Size(), 56u);
    EXPECT_EQ(std::string(strh.begin(), strh.begin() + 4), "vids");
    EXPECT_EQ(strh.U32(24) / strh.U32(20), 10u);  // rate / scale
    EXPECT_EQ(strh.U32(32), 50u);                 // length
    ASSERT_GE(strf.Size(), 40u);
    EXPECT_EQ(strf.U32(4), 65u);
    EXPECT_EQ(strf.U32(8), 64u);
    EXPECT_EQ(strf.U16(14), 8u);  // bits per pixel
    EXPECT_EQ(strf.U32(16), 1u);  // RLE8
    std::uint32_t colours = strf.U32(32) ? strf.U32(32) : 256;
    // A stored count of 0 means the full 256 entries, which makes the format 40 + 1024 = 1064
    // bytes.
    EXPECT_EQ(strf.Size(), 40u + 4 * colours);

    // Every frame decodes inside the picture, in order; the index points at
    // each frame and marks the frames that draw every pixel as key frames.
    ByteView movi = top["LIST:movi"];
    std::vector<Chunk> frames = Chunks(movi.Clip(4, ~0u));
    ASSERT_EQ(frames.size(), 50u);
    ByteView idx1 = top["idx1"];
    ASSERT_EQ(idx1.Size(), 50u * 16);
    // Declared outside the loop so that pixels a delta frame passes over keep their value from the
    // frame before.
    std::vector<std::uint8_t> pixels(65 * 64, 0xFF);
    int keyFrames = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].Id, "00dc");
        std::size_t written = DecodeRle8(frames[i].Data, 65, 64, pixels);
        // An index entry is 16 bytes: id at 0, flags at 4, offset at 8, size at 12. Bit 0x10 of
        // the flags marks a key frame.
        bool key = (idx1.U32(i * 16 + 4) & 0x10) != 0;
        if (key) {
            ++keyFrames;
            EXPECT_EQ(written, 65u * 64);
        }
        EXPECT_EQ(std::string(idx1.begin() + i * 16, idx1.begin() + i * 16 + 4), "00dc");
        std::uint32_t offset = idx1.U32(i * 16 + 8), size = idx1.U32(i * 16 + 12);
        EXPECT_EQ(size, frames[i].Data.Size());
        // Offsets count from the "movi" form type.
        ASSERT_TRUE(movi.Contains(offset + 8, size));
        // The offset leads to the chunk header, so the data lies 8 bytes on: the first frame has
        // offset 4 and data at 12. Comparing addresses proves that it is the same chunk and not
        // just equal bytes.
        EXPECT_EQ(movi.Data() + offset + 8, frames[i].Data.Data());
    }
    EXPECT_TRUE(idx1.U32(4) & 0x10) << "a clip starts with a key frame";
    EXPECT_GE(keyFrames, 2);
}

}  // namespace
}  // namespace trovex::test
