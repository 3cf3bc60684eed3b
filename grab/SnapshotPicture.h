// Saving a picture made of a resource (a dialog snapshot) beside the file of
// that resource.
#pragma once

#include <string>

#include "platform/Pixmap.h"

namespace trovex {

struct AppSettings;

// Writes `picture` under the name of `target` with its extension replaced:
// a progressive JPEG of quality JPGQuality (".JPG") when SaveFrmJPG is on,
// else a bitmap (".BMP"). An existing file of that name is replaced. Returns
// the path written; throws PictureError or OutputFileError.
std::string WriteSnapshotPicture(const AppSettings& settings, const Pixmap& picture, const std::string& target);

}  // namespace trovex
