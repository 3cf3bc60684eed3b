#include "TrovexVersion.h"

namespace trovex {
// The version the build was made from, kept in the engine library so every
// program that links it reports the same one.
const char* EngineVersion() { return TROVEX_VERSION; }
}  // namespace trovex
