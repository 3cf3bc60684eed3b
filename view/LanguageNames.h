// English names of the languages that Windows resources and version blocks
// are tagged with, by language identifier (LANGID: primary language in the
// low 10 bits, sublanguage above). The name is the language's alone, without
// the country: 0x0409 and 0x0809 are both "English".
#pragma once

#include <cstdint>
#include <string>

namespace trovex {

// The language's name; "Language Neutral" for the neutral languages and
// "Unknown language" for an identifier of no language.
std::string LanguageName(std::uint16_t langId);

}  // namespace trovex
