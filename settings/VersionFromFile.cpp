#include <exception>

#include "SettingsVersion.h"
#include "exeimage/VersionResource.h"

namespace trovex {

FileVersion VersionFromFile(const std::string& path) {
    std::uint16_t parts[4] = {};
    try {
        if (!ReadFixedFileVersion(path, parts)) return {};
    } catch (const std::exception&) {
        // A damaged or unreadable file has no version to show.
        return {};
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace trovex
