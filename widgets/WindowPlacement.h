// A window's position in a settings section, with the keys the original
// layout storage used: NormPos as "left,top,right,bottom" and PixelsPerInch.
#pragma once

#include <string_view>

class QWidget;

namespace trovex {

class IniFile;

void WriteWindowPlacement(IniFile& ini, std::string_view section, const QWidget& window);
// False when the section holds no usable position (the window is left alone).
bool ReadWindowPlacement(const IniFile& ini, std::string_view section, QWidget& window);

}  // namespace trovex
