/*
 * Sorts raw bytes into a kind by testing them against an ordered table of signatures.
 * RecogniseEmbedded walks the rows from the top and asks Matches about each one's kind; the first
 * hit supplies the counters, switch, folder and extension that the caller then uses. The table and
 * the switch in Matches belong together: a new kind needs a row in one and a case in the other.
 */
#include "EmbeddedSignatures.h"

#include <cstring>
#include <filesystem>

namespace trovex {

namespace {

// The length is passed explicitly because some signatures contain zero bytes, and Contains is
// checked first so that memcmp stays inside the data.
bool At(ByteView d, std::size_t offset, const char* bytes, std::size_t n) {
    return d.Contains(offset, n) && std::memcmp(d.Data() + offset, bytes, n) == 0;
}

using K = SignatureKind;
using S = GrabStats;
using A = AppSettings;

// Order decides when several tests would pass: nine bytes starting with "BM" and with "moov" at
// offset 4 are a Bitmap, since that row comes before QuickTime. Other accepts everything and must
// stay last, or the rows below it would never be reached.
const SignatureRow kRows[] = {
    {K::Jpeg, &S::PicturesFound, &A::SrchJPG, &A::JPGDir, ".JPG", &S::PicturesSaved},
    {K::Avi, &S::ClipsFound, &A::SrchAVI, &A::AVIDir, ".AVI", &S::ClipsSaved},
    {K::Wave, &S::SoundsFound, &A::SrchWAV, &A::WAVDir, ".WAV", &S::SoundsSaved},
    {K::RiffMidi, &S::SoundsFound, &A::SrchWAV, &A::WAVDir, ".WAV", &S::SoundsSaved},
    {K::Mp3, &S::SoundsFound, &A::SrchWAV, &A::WAVDir, ".MP3", &S::SoundsSaved},
    {K::RealAudio, &S::SoundsFound, &A::SrchWAV, &A::WAVDir, ".RA", &S::SoundsSaved},
    {K::Metafile, &S::MetafilesFound, &A::SrchJPG, &A::JPGDir, ".WMF", nullptr},
    {K::Form, &S::OthersFound, &A::SrchDlg, &A::DlgDir, ".DFM", &S::OthersSaved},
    {K::Rtf, &S::TextFound, &A::SrchTXT, &A::TXTDir, ".RTF", &S::TextSaved},
    {K::Png, &S::PicturesFound, &A::SrchJPG, &A::JPGDir, ".PNG", &S::PicturesSaved},
    {K::Gif, &S::PicturesFound, &A::SrchJPG, &A::JPGDir, ".GIF", &S::PicturesSaved},
    {K::TypeLibrary, &S::LibrariesFound, &A::SrchTLB, &A::TLBDir, ".TLB", &S::LibrariesSaved},
    {K::Bitmap, &S::BitmapsFound, &A::SrchBMP, &A::BmpDir, ".BMP", &S::BitmapsSaved},
    {K::Executable, &S::ExecFound, &A::SrchEXE, &A::EXEDir, ".EXE", &S::ExecSaved},
    {K::Batch, &S::ExecFound, &A::SrchEXE, &A::EXEDir, ".BAT", &S::ExecSaved},
    {K::Registry, &S::OthersFound, &A::SrchRCData, &A::RCDataDir, ".RegStruct", &S::OthersSaved},
    {K::Html, &S::WebFound, &A::SrchHTM, &A::HTMDir, ".HTM", &S::WebSaved},
    {K::QuickTime, &S::ClipsFound, &A::SrchAVI, &A::AVIDir, ".MOV", &S::ClipsSaved},
    {K::Mpeg, &S::ClipsFound, &A::SrchAVI, &A::AVIDir, ".MPG", &S::ClipsSaved},
    {K::Cabinet, &S::OthersFound, &A::SrchRCData, &A::RCDataDir, ".CAB", &S::OthersSaved},
    {K::Other, &S::OthersFound, &A::SrchRCData, &A::RCDataDir, nullptr, &S::OthersSaved},
};

// The size limits are part of the test: 300 bytes with an MP3 signature fail the limit of 301 and
// end up as Other.
bool Matches(K kind, ByteView d) {
    std::size_t size = d.Size();
    switch (kind) {
        // JPEG: the JFIF marker, or the four bytes that follow it in a JFIF
        // file (segment length 16 and "JF").
        case K::Jpeg: return size >= 201 && (At(d, 0, "\xFF\xD8\xFF\xE0", 4) || At(d, 0, "\x00\x10JF", 4));
        // Offsets 4 to 7 of a RIFF file hold its length, so the form type that tells the three
        // RIFF kinds apart is read at 8.
        case K::Avi: return size >= 17 && At(d, 0, "RIFF", 4) && At(d, 8, "AVI ", 4);
        case K::Wave: return size >= 13 && At(d, 0, "RIFF", 4) && At(d, 8, "WAVE", 4);
        case K::RiffMidi: return size >= 13 && At(d, 0, "RIFF", 4) && At(d, 8, "RMID", 4);
        case K::Mp3:
            return size >= 301 && (At(d, 0, "\xFF\xFB\x90\x44", 4) || At(d, 0, "\xFF\xF3\x80\x74", 4) ||
                                   At(d, 0, "\xFF\xF3\x40\xC4", 4));
        case K::RealAudio: return size >= 301 && At(d, 0, "\x2E\x72\x61\xFD", 4);
        case K::Metafile: return size >= 5 && At(d, 0, "\xD7\xCD\xC6\x9A", 4);
        case K::Form: return At(d, 0, "TPF0", 4);
        case K::Rtf: return size >= 5 && At(d, 0, "{\\rtf", 5);
        case K::Png: return size >= 5 && At(d, 0, "\x89PNG", 4);
        case K::Gif: return size >= 9 && At(d, 0, "GIF89a", 6);
        case K::TypeLibrary: return size >= 5 && (At(d, 0, "MSFT", 4) || At(d, 0, "SLTG", 4));
        case K::Bitmap: return size >= 3 && At(d, 0, "BM", 2);
        case K::Executable: return At(d, 0, "MZ", 2);
        case K::Batch: return At(d, 0, "rem ", 4) || At(d, 0, "@ECH", 4);
        case K::Registry: return At(d, 0, "HKCR", 4);
        // Only these spellings count; "<Html" matches none of them and falls through to Other.
        case K::Html: return At(d, 0, "<!doc", 5) || At(d, 0, "<!DOC", 5) || At(d, 0, "<HTM", 4) || At(d, 0, "<htm", 4);
        case K::QuickTime: return size >= 9 && (At(d, 4, "mdat", 4) || At(d, 4, "moov", 4));
        case K::Mpeg: return At(d, 0, "\x00\x00\x01\xBA\x21\x00\x01\x00", 8);
        case K::Cabinet: return At(d, 0, "MSCF", 4);
        case K::Other: return true;
    }
    return false;
}

}  // namespace

const SignatureRow& RecogniseEmbedded(ByteView data) {
    for (const SignatureRow& row : kRows)
        if (Matches(row.Kind, data)) return row;
    // The Other row has already matched in the loop, so this only gives the function a return on
    // its last path.
    return kRows[std::size(kRows) - 1];
}

// The error code is dropped, so a folder that cannot be created is not reported here; it shows
// when the caller writes the file.
void CreateFolderFor(const std::string& target) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
}

}  // namespace trovex
