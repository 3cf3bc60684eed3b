// The per-kind counters of a scan.
#pragma once

#include <cstdint>
#include <string>

namespace trovex {

struct GrabStats {
    std::uint32_t BitmapsFound = 0, BitmapsSaved = 0;
    std::uint32_t CursorsFound = 0, CursorsSaved = 0;
    std::uint32_t IconsFound = 0, IconsSaved = 0;
    std::uint32_t PicturesFound = 0, PicturesSaved = 0;
    std::uint32_t ClipsFound = 0, ClipsSaved = 0;
    std::uint32_t SoundsFound = 0, SoundsSaved = 0;
    std::uint32_t TextFound = 0, TextSaved = 0;
    std::uint32_t ExecFound = 0, ExecSaved = 0;
    std::uint32_t LibrariesFound = 0, LibrariesSaved = 0;
    std::uint32_t WebFound = 0, WebSaved = 0;
    std::uint32_t OthersFound = 0, OthersSaved = 0;
    std::uint32_t MetafilesFound = 0;
    // The running number of icon images and groups, counted whether or not
    // icons are saved (converted icons are named by it); not in the summary.
    std::uint32_t IconsNumbered = 0;

    // What the summary's last line counts: every kind but the metafiles,
    // which are only ever found inside other resources.
    std::uint64_t TotalFound() const;
    std::uint64_t TotalSaved() const;

    // The summary shown at the end of a scan and written to the log.
    std::string Summary() const;
};

}  // namespace trovex
