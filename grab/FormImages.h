// The pictures inside a compiled form: found in its text form as hexadecimal
// blocks of glyphs, pictures and bitmaps, and written as .BMP or .ICO files
// (or converted to JPEG).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace trovex {

struct AppSettings;
struct GrabStats;
class GrabHost;

// The lines of a form's text form (CR LF separated).
std::vector<std::string> SplitFormLines(const std::string& text);

// Processes the text lines of one form. Counts in `stats` (bitmaps, icons,
// and with `toJpeg` pictures); names files by the settings' FilMode and
// DirMode. A file that cannot be created ends the run with a message
// through `host`; returns false then. Pictures replace files of their names;
// `wrote` is told each path written.
bool ExtractFormImages(const std::vector<std::string>& lines, bool toJpeg, std::string prefix,
                       const AppSettings& settings, GrabStats& stats, GrabHost& host,
                       const std::function<void(const std::string&)>& wrote = {});

}  // namespace trovex
