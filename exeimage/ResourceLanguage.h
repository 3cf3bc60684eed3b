// The language a resource is taken in. A resource of a Windows file may be
// stored in several languages (a language identifier, LANGID, each: the
// primary language in the low 10 bits, the sub-language above them); system
// libraries that carry dozens of translations often list Arabic first, since
// the entries are sorted by number. The image model picks one language per
// resource for everyone who reads it: the scan, the browser and trovex-cli.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace trovex {

// No preference: every resource is taken in the first language stored.
inline constexpr std::uint16_t kFirstStoredLanguage = 0;
// The ResLang setting's value for "the desktop's language".
inline constexpr std::int32_t kResLangDesktop = -1;

inline constexpr std::uint16_t PrimaryLanguage(std::uint16_t langId) { return langId & 0x3FF; }

// What a language entry that carries a name instead of a LANGID counts as
// in ChooseLanguage: it matches no preference.
inline constexpr std::int32_t kNamedLanguageEntry = -1;

// Which of the `stored` languages (LANGIDs in stored order) a resource is
// taken in when `preferred` is wanted: the exact LANGID, else the first of
// the same primary language, else the first stored. Returns an index into
// `stored` (0 for an empty list).
std::size_t ChooseLanguage(const std::vector<std::int32_t>& stored, std::uint16_t preferred);

// The LANGID of a POSIX locale name such as "de_AT.UTF-8" (3079) or
// "sr_RS@latin"; 0 for "C", "POSIX", an empty name and languages the table
// does not know. A territory the table does not list gives the language's
// default sub-language.
std::uint16_t LangIdFromLocale(std::string_view locale);

// The desktop's language: the locale of messages as the environment sets it
// (LC_ALL, else LC_MESSAGES, else LANG), as a LANGID; 0 when unset or
// unknown.
std::uint16_t DesktopLangId();

// The LANGID asked for by a ResLang setting: 0 none, -1 the desktop's
// language, 1 to 65535 that LANGID; any other value counts as none.
std::uint16_t PreferredLangId(std::int32_t resLang);

// The locales the table knows with their LANGIDs, in the table's order (one
// entry per LANGID), for lists a user picks from.
struct LocaleLanguage {
    const char* Locale;  // "de_AT"
    std::uint16_t LangId;
};
const std::vector<LocaleLanguage>& KnownLocaleLanguages();

}  // namespace trovex
