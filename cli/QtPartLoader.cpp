#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "QtPart.h"
#include "TrovexVersion.h"
#include "platform/ProgramFolder.h"

namespace trovex::cli {

namespace {

// Only the library at the program's own place is ever loaded: nothing from
// the environment or the current folder decides which code runs.
std::string QtPartPath() {
    return std::filesystem::path(ExecutableFolder() + "../lib/trovex/trovex-cli-qt.so").lexically_normal().string();
}

const QtPart* Load() {
    const std::string path = QtPartPath();
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "trovex-cli: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return nullptr;
    }
    using Entry = const QtPart* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(library, kQtPartEntry));
    const QtPart* part = entry ? entry() : nullptr;
    if (!part || part->Interface != kQtPartInterface || std::strcmp(part->Version, TROVEX_VERSION) != 0) {
        std::fprintf(stderr, "trovex-cli: %s belongs to another build of trovex-cli\n", path.c_str());
        return nullptr;
    }
    return part;
}

bool gLoadTried = false;

}  // namespace

const QtPart* LoadQtPart() {
    gLoadTried = true;
    static const QtPart* part = Load();
    return part;
}

void EndQtPart() {
    if (!gLoadTried) return;
    if (const QtPart* part = LoadQtPart()) part->Shutdown();
}

}  // namespace trovex::cli
