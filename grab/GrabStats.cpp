/*
 * Adds up the counters of a scan and lays them out as the summary text. Summary gives six kinds a
 * row each and folds the other five into one, so its rows add up to what TotalFound and TotalSaved
 * return.
 */
#include "GrabStats.h"

#include "platform/Text.h"

namespace trovex {

std::uint64_t GrabStats::TotalFound() const {
    // Widening the first term makes the whole left-to-right sum 64-bit; 32-bit counters added
    // together could wrap.
    return std::uint64_t(BitmapsFound) + CursorsFound + IconsFound + PicturesFound + ClipsFound + SoundsFound +
           OthersFound + TextFound + ExecFound + LibrariesFound + WebFound;
}

std::uint64_t GrabStats::TotalSaved() const {
    return std::uint64_t(BitmapsSaved) + CursorsSaved + IconsSaved + PicturesSaved + ClipsSaved + SoundsSaved +
           OthersSaved + TextSaved + ExecSaved + LibrariesSaved + WebSaved;
}

std::string GrabStats::Summary() const {
    struct Row {
        const char* text;
        std::uint64_t saved, found;
        const char* tail;
    };
    // A new counter has to enter both this pair or a row of its own and the two totals, or the
    // rows and the last line disagree.
    std::uint64_t otherSaved = std::uint64_t(OthersSaved) + LibrariesSaved + TextSaved + ExecSaved + WebSaved;
    std::uint64_t otherFound = std::uint64_t(OthersFound) + TextFound + ExecFound + LibrariesFound + WebFound;
    const Row rows[] = {
        {"Bitmaps:\t", BitmapsSaved, BitmapsFound, " found images saved\n"},
        {"Cursors:\t", CursorsSaved, CursorsFound, " found images saved\n"},
        {"Icons:\t\t", IconsSaved, IconsFound, " found images saved\n"},
        {"JPG's:\t\t", PicturesSaved, PicturesFound, " found images saved\n"},
        {"AVI's:\t\t", ClipsSaved, ClipsFound, " found clips saved\n"},
        {"Sounds:\t\t", SoundsSaved, SoundsFound, " found sounds saved\n"},
        {"Others:\t\t", otherSaved, otherFound, " other resources saved\n\n"},
    };
    std::string out;
    // uint64_t is unsigned long on some platforms, so the casts make the arguments fit %llu.
    for (const Row& r : rows)
        out += Format("%s%llu of %llu%s", r.text, static_cast<unsigned long long>(r.saved),
                      static_cast<unsigned long long>(r.found), r.tail);
    out += Format("Total:\t\t%llu of %llu found images/resources saved.", static_cast<unsigned long long>(TotalSaved()),
                  static_cast<unsigned long long>(TotalFound()));
    return out;
}

}  // namespace trovex
