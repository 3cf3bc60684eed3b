// Changing single settings by key name, for runs that take their options
// from the command line.
#pragma once

#include <string_view>

#include "AppSettings.h"

namespace trovex {

// Sets the field of `settings` whose key is `key` (letter case ignored, as
// in the settings file) from `value`, for this run only; the settings file
// is not touched. The value is read as the settings file would hold it:
// - text fields take it as it is (SrchDir and ExtDefs then get the start-up
//   normalisation);
// - flags take an integer (any non-zero one is true) or "true"/"false";
// - numbers and colours take a decimal or "0x" hexadecimal integer, which
//   must lie within the field's range (JPGQuality 0 to 100, DirMode 0 to 2,
//   FilMode 0 to 1, ImagerType 0 to 2).
// Returns false, changing nothing, for a key that no field carries (the
// run-time fields have none) and for a value of the wrong kind or range.
bool SetSettingFromText(AppSettings& settings, std::string_view key, std::string_view value);

}  // namespace trovex
