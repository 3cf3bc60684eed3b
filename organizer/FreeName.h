// Names for new files beside existing ones: "pic.bmp", then "pic (2).bmp",
// "pic (3).bmp" ..., the pattern desktop file managers use for copies.
#pragma once

#include <QString>

namespace trovex {

// `name` when `folder` holds nothing of that name, else the first free
// "stem (n).ext" with n from 2.
QString FreeNameIn(const QString& folder, const QString& name);

// The name for a second copy of `name` in `folder`: the first free
// "stem (n).ext" with n from 2, where a stem that already ends in " (n)"
// counts on from it instead of growing another suffix.
QString CloneNameIn(const QString& folder, const QString& name);

}  // namespace trovex
