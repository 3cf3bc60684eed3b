/*
 * Encodes a picture as JPEG or bitmap, as the settings say, and writes it beside the target under
 * the target's base name.
 */
#include "SnapshotPicture.h"

#include "OutputFile.h"
#include "platform/Pictures.h"
#include "settings/AppSettings.h"

namespace trovex {

std::string WriteSnapshotPicture(const AppSettings& settings, const Pixmap& picture, const std::string& target) {
    std::size_t slash = target.rfind('/');
    std::size_t dot = target.rfind('.');
    // A dot before the last slash belongs to a folder: "/out.d/name" keeps its whole text and
    // becomes "/out.d/name.BMP".
    std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? target
                                                                                              : target.substr(0, dot);
    std::string path;
    std::vector<std::uint8_t> bytes;
    if (settings.SaveFrmJPG) {
        path = base + ".JPG";
        bytes = EncodeJpeg(picture, settings.JPGQuality, true);
    } else {
        path = base + ".BMP";
        bytes = EncodeBmp(picture);
    }
    WriteOutputFile(path, ByteView(bytes.data(), bytes.size()));
    return path;
}

}  // namespace trovex
