// A window's position in a settings section, with the five keys of a
// placement section: Flags, ShowCmd (1 normal, 2 minimised, 3 maximised),
// MinMaxPos (the minimised and maximised positions, -1 when not known),
// NormPos as "left,top,right,bottom" of the normal position, and
// PixelsPerInch.
#pragma once

#include <string_view>

class QWidget;

namespace trovex {

class IniFile;

void WriteWindowPlacement(IniFile& ini, std::string_view section, const QWidget& window);
// False when the section holds no usable position (the window is left alone).
bool ReadWindowPlacement(const IniFile& ini, std::string_view section, QWidget& window);

}  // namespace trovex
