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

// Only the libraries at the program's own place are ever loaded: nothing
// from the environment or the current folder decides which code runs.
std::string PartPath(const char* file) {
    return std::filesystem::path(ExecutableFolder() + "../lib/trovex/" + file).lexically_normal().string();
}

// The function `entry` of the library `file`; null when either is missing.
void* OpenPart(const char* file, const char* entry) {
    const std::string path = PartPath(file);
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "trovex-cli: cannot load %s: %s\n", path.c_str(), ::dlerror());
        return nullptr;
    }
    void* function = ::dlsym(library, entry);
    if (!function) std::fprintf(stderr, "trovex-cli: %s belongs to another build of trovex-cli\n", path.c_str());
    return function;
}

const QtPart* Load() {
    const std::string path = PartPath("trovex-cli-qt.so");
    using Entry = const QtPart* (*)();
    auto entry = reinterpret_cast<Entry>(OpenPart("trovex-cli-qt.so", kQtPartEntry));
    if (!entry) return nullptr;
    const QtPart* part = entry();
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

int RunSaveCommand(int argc, char** argv) {
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(OpenPart("trovex-cli-save.so", "trovex_cli_save"));
    return entry ? entry(argc, argv) : 1;
}

}  // namespace trovex::cli
