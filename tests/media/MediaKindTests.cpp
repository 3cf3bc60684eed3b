#include <gtest/gtest.h>

#include <string>

#include "media/MediaKind.h"

namespace trovex::test {
namespace {

TEST(MediaKind, ToldByTheFirstBytesAlone) {
    using std::string;
    const struct {
        string Bytes;
        MediaKind Kind;
    } cases[] = {
        {string("RIFF\x10\0\0\0AVI LIST", 16), MediaKind::Avi},
        {string("RIFF\x10\0\0\0WAVEfmt ", 16), MediaKind::Wave},
        {string("RIFF\x10\0\0\0RMIDdata", 16), MediaKind::Midi},
        {string("RIFF\x10\0\0\0ACONanih", 16), MediaKind::None},  // an animated cursor is no clip
        {string("RIFF\x10\0\0", 7), MediaKind::None},
        {"MThd\0\0\0\x06", MediaKind::Midi},
        {string("\0\0\x01\xBA\x21\0\x01\0", 8), MediaKind::MpegSystem},
        {string("\0\0\x01\xB3\x14\0\xF0", 7), MediaKind::MpegVideo},
        {string("\0\0\x01\xB5", 4), MediaKind::None},
        {"ID3\x03\0", MediaKind::Mp3},
        {"\xFF\xFB\x90\x44", MediaKind::Mp3},  // MPEG-1 layer III, 128 kbit/s, 44.1 kHz
        {"\xFF\xF3\x40\xC4", MediaKind::Mp3},  // MPEG-2 layer III
        {"\xFF\xFB\xF0\x44", MediaKind::None},  // bit rate index 15 is invalid
        {"\xFF\xFB\x9C\x44", MediaKind::None},  // sample rate index 3 is reserved
        {"\xFF\xF9\x90\x44", MediaKind::None},  // layer bits 00 are reserved
        {"\xFF\xD8\xFF\xE0", MediaKind::None},  // a JPEG starts with FF D8
        {string("\0\0\0\x20moov", 8), MediaKind::QuickTime},
        {string("\0\0\0\x08mdat", 8), MediaKind::QuickTime},
        {string("\0\0\0\x14" "ftypqt  ", 12), MediaKind::QuickTime},
        {string("\0\0\0\x08junk", 8), MediaKind::None},
        {"", MediaKind::None},
    };
    for (const auto& c : cases) EXPECT_EQ(MediaKindOf(ByteView(c.Bytes)), c.Kind) << c.Bytes;
}

}  // namespace
}  // namespace trovex::test
