/*
 * Turns the counters of a scan into one line of JSON by walking a single table of names and
 * values, so the order of the table is the order of the keys. The exit status is added by hand
 * after the table, as the last key.
 */
#include "SummaryJson.h"

#include <cstdint>
#include <utility>

#include "grab/GrabStats.h"

namespace trovex::cli {

std::string SummaryJson(const GrabStats& s, int exitStatus) {
    // Names go into the text without escaping, so a name added here must not hold a quote or a
    // backslash. Metafiles have a found count but no saved one.
    const std::pair<const char*, std::uint64_t> fields[] = {
        {"BitmapsFound", s.BitmapsFound},     {"BitmapsSaved", s.BitmapsSaved},
        {"CursorsFound", s.CursorsFound},     {"CursorsSaved", s.CursorsSaved},
        {"IconsFound", s.IconsFound},         {"IconsSaved", s.IconsSaved},
        {"PicturesFound", s.PicturesFound},   {"PicturesSaved", s.PicturesSaved},
        {"ClipsFound", s.ClipsFound},         {"ClipsSaved", s.ClipsSaved},
        {"SoundsFound", s.SoundsFound},       {"SoundsSaved", s.SoundsSaved},
        {"TextFound", s.TextFound},           {"TextSaved", s.TextSaved},
        {"ExecFound", s.ExecFound},           {"ExecSaved", s.ExecSaved},
        {"LibrariesFound", s.LibrariesFound}, {"LibrariesSaved", s.LibrariesSaved},
        {"WebFound", s.WebFound},             {"WebSaved", s.WebSaved},
        {"OthersFound", s.OthersFound},       {"OthersSaved", s.OthersSaved},
        {"MetafilesFound", s.MetafilesFound}, {"TotalFound", s.TotalFound()},
        {"TotalSaved", s.TotalSaved()},
    };
    std::string json = "{";
    // Each pair leaves a comma behind it, which stays valid JSON because "exit" always follows.
    for (const auto& [name, value] : fields) json += "\"" + std::string(name) + "\":" + std::to_string(value) + ",";
    return json + "\"exit\":" + std::to_string(exitStatus) + "}";
}

}  // namespace trovex::cli
